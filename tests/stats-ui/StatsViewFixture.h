// StatsViewFixture.h: what the statistics views' tests share: the theme's virtual time and light appearance,
// and a US English locale, lifted again afterwards.
#pragma once

#include "../theme/ThemeTestSupport.h"

#include <QLocale>

class StatsViewFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ThemeFixture::TearDown();
    }
};
