// SettingBinding.h: a control's hold on one number or switch of the settings: where to read it, where to
// write it, and the store whose `changed` says it may have moved. Controls write through it only on the
// user's intent and show what it reads under a QSignalBlocker, so a refresh never writes. Main thread only.
#pragma once

#include "model/Settings.h"

template <class T>
struct SettingBinding
{
    Settings &settings;
    T (Settings::*get)() const;
    void (Settings::*set)(T);

    T read() const { return (settings.*get)(); }
    void write(T value) const { (settings.*set)(value); }
};

using DoubleSetting = SettingBinding<double>;
using BoolSetting = SettingBinding<bool>;
