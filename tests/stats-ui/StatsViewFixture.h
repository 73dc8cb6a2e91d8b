// StatsViewFixture.h: what the statistics views' tests share: the theme's virtual time and light appearance,
// and a US English locale, lifted again afterwards.
#pragma once

#include "../theme/ThemeTestSupport.h"
#include "theme/Theme.h"

#include <QLocale>
#include <QWidget>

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

// `widget` over the pane's background, as the settings window shows it, at twice its size: what the tests
// measure and keep as pictures.
inline QImage onPane(QWidget &widget, ColorScheme scheme)
{
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Theme::paneBackground().resolve(scheme));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
