// NibboRig.cpp: building the mascot's two layer trees.
#include "pet/NibboRig.h"

#include "pet/NibboArt.h"
#include "pet/NibboBitmaps.h"
#include "theme/Theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using NibboBitmaps::rgb;

// Makes `layer` show `frame` of its superlayer's coordinates with its own coordinates equal to them.
void setFrame(Layer &layer, const QRectF &frame)
{
    layer.setBounds(frame);
    layer.setAnchorPoint({0.5, 0.5});
    layer.setPosition(frame.center());
}

// The surface layer turned y-down: hung into a host whose coordinates are the surface's.
void makeFlip(Layer &flip, QSizeF stage)
{
    setFrame(flip, QRectF(QPointF(0, 0), stage));
    flip.setTransform({1, -1, 0, 0, 0});
}

QRectF whole(QSizeF stage)
{
    return {QPointF(0, 0), stage};
}

} // namespace

NibboRig::NibboRig(double size, NibboSkin skin, double scale, Scheduler &scheduler, std::function<double()> random)
    : m_scheduler(scheduler)
    , m_random(std::move(random))
    , m_geo(NibboGeometry::tile(size))
    , m_fxGeo(NibboGeometry::effects(size))
    , m_skin(skin)
    , m_scale(scale > 0 && std::isfinite(scale) ? scale : 1.0)
    , m_tilePath(m_geo.designTransform().map(NibboArt::tileOutline()))
{
    m_tilePath.setFillRule(Qt::WindingFill);
    if (!m_random)
        m_random = [engine = std::mt19937(std::random_device {}())]() mutable {
            return std::uniform_real_distribution<double>(0, 1)(engine);
        };
    build();
}

NibboRig::~NibboRig() = default;

QColor NibboRig::ink()
{
    static const QColor color = QColor::fromRgb(34, 26, 43);
    return color;
}

QPainterPath NibboRig::textPath(const QString &text, double size, QFont::Weight weight)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), Theme::font(size, weight), text);
    // Qt lays text out y-down with the baseline at 0; text space is y-up.
    return QTransform(1, 0, 0, -1, 0, 0).map(path);
}

QPointF NibboRig::fxOffset() const
{
    const QPointF design(100, 924);
    return m_geo.map(design) - m_fxGeo.map(design);
}

QPainterPath NibboRig::eyePath(double eyeX, NibboLids lids) const
{
    const auto points = NibboArt::eyeOutline(eyeX, lids, m_skin);
    const QTransform t = m_geo.designTransform();
    QPainterPath path;
    path.moveTo(t.map(points[0]));
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(t.map(points[i]));
    path.closeSubpath();
    return path;
}

void NibboRig::pivot(Layer &layer, const NibboGeometry &geo, QPointF designPoint) const
{
    const QPointF p = geo.map(designPoint);
    layer.setBounds(whole(geo.stage));
    layer.setAnchorPoint({p.x() / geo.stage.width(), p.y() / geo.stage.height()});
    layer.setPosition(p);
}

QPainterPath NibboRig::tileShape(const QPainterPath &design) const
{
    QPainterPath path = m_geo.designTransform().map(design);
    path.setFillRule(design.fillRule());
    return path;
}

QPainterPath NibboRig::tileEllipse(const QRectF &design) const
{
    // Made from the mapped box rather than by mapping an ellipse, so the layer draws it as a circle.
    QPainterPath path;
    path.addEllipse(m_geo.designTransform().mapRect(design));
    return path;
}

void NibboRig::build()
{
    makeFlip(m_tileSurface, m_geo.stage);
    makeFlip(m_fxSurface, m_fxGeo.stage);
    setFrame(m_stage, whole(m_geo.stage));
    setFrame(m_fx, whole(m_fxGeo.stage));
    m_tileSurface.addSublayer(&m_stage);
    m_fxSurface.addSublayer(&m_fx);
    buildTile();
    buildFX();
}

void NibboRig::buildTile()
{
    const double s = m_geo.scale();
    const bool normal = m_skin == NibboSkin::Normal;
    const QRectF frame = whole(m_geo.stage);
    // The bitmaps are painted top row first: turned over once more to stand upright in the y-up tree.
    const LayerTransform counterFlip {1, -1, 0, 0, 0};

    setFrame(m_base, frame);
    m_base.setTransform(counterFlip);
    m_base.setContents(NibboBitmaps::tile(m_geo, m_skin, m_scale));
    m_stage.addSublayer(&m_base);

    pivot(m_halo, m_geo, NibboArt::haloCentre());
    m_halo.setPath(tileEllipse(NibboArt::haloRect()));
    m_halo.setStrokeColor(normal ? QColor(Qt::white) : rgb(0xE6D6FF));
    m_halo.setLineWidth(18 * s);
    m_halo.setOpacity(0.4);
    m_stage.addSublayer(&m_halo);

    for (const bool mirrored : {false, true}) {
        auto &marks = mirrored ? m_marksL : m_marksR;
        for (int i = 0; i < 3; ++i) {
            ShapeLayer &mark = marks[std::size_t(i)];
            pivot(mark, m_geo, NibboArt::markPivot(i, mirrored));
            mark.setPath(tileShape(NibboArt::mark(i, mirrored)));
            mark.setStrokeColor(Qt::white);
            mark.setLineWidth(24 * s);
            mark.setLineCap(Qt::RoundCap);
            mark.setLineJoin(Qt::RoundJoin);
            mark.setOpacity(mirrored ? 0 : 1);
            mark.setRasterized(true); // under the breath: laid down, not stroked, at every frame
            m_stage.addSublayer(&mark);
        }
    }

    pivot(m_breathe, m_geo, {512, 742});
    // The cap and the face breathe as one picture, drawn again only when something in them changes. While a
    // part of the face moves (a blink, a glance) the parts are laid down one by one, most of them as pictures
    // of their own: only the eye outlines, which change shape, are filled anew.
    m_breathe.setRasterized(true);
    pivot(m_spin, m_geo, {512, 536});
    pivot(m_lean, m_geo, {512, 742});
    pivot(m_cap, m_geo, {512, 742});
    m_stage.addSublayer(&m_breathe);
    m_breathe.addSublayer(&m_spin);
    m_spin.addSublayer(&m_lean);
    m_lean.addSublayer(&m_cap);

    setFrame(m_capImage, frame);
    m_capImage.setTransform(counterFlip);
    m_capImage.setContents(NibboBitmaps::cap(m_geo, m_skin, m_scale));
    m_cap.addSublayer(&m_capImage);

    setFrame(m_face, frame);
    m_cap.addSublayer(&m_face);
    setFrame(m_cheeks, frame);
    QPainterPath cheeks = tileEllipse({350, 544.4, 72, 43.2});
    cheeks.addPath(tileEllipse({602, 544.4, 72, 43.2}));
    m_cheeks.setPath(cheeks);
    m_cheeks.setFillColor(rgb(0xFF8FAB));
    m_cheeks.setOpacity(normal ? 0.75 : 0);
    m_cheeks.setRasterized(true);
    m_face.addSublayer(&m_cheeks);

    setFrame(m_grin, frame);
    m_grin.setRasterized(true);
    m_face.addSublayer(&m_grin);
    for (ShapeLayer *part : {&m_mouth, &m_innerMouth}) {
        setFrame(*part, frame);
        part->setLineWidth(0);
        part->setLineCap(Qt::RoundCap);
        part->setLineJoin(Qt::RoundJoin);
        m_grin.addSublayer(part);
    }
    m_mouth.setPath(tileShape(NibboArt::mouth(m_skin)));
    m_mouth.setFillColor(ink());
    m_innerMouth.setPath(normal ? tileEllipse({497, 585.9, 30, 17.2}) : tileShape(NibboArt::innerMouth(m_skin)));
    m_innerMouth.setFillColor(normal ? rgb(0xFF6F8E) : rgb(0xFB8A2C));

    for (int i = 0; i < 2; ++i) {
        ShapeLayer &arc = m_squeeze[std::size_t(i)];
        setFrame(arc, frame);
        arc.setPath(tileShape(NibboArt::squeezeArc(i)));
        arc.setStrokeColor(ink());
        arc.setLineWidth(15.6 * s);
        arc.setLineCap(Qt::RoundCap);
        arc.setHidden(true);
        m_face.addSublayer(&arc);
    }
    setFrame(m_stars, frame);
    m_stars.setPath(tileShape(NibboArt::stars()));
    m_stars.setFillColor(rgb(0xFFE24A));
    m_stars.setStrokeColor(ink());
    m_stars.setLineWidth(8 * s);
    m_stars.setLineJoin(Qt::RoundJoin);
    m_stars.setHidden(true);
    m_face.addSublayer(&m_stars);

    setFrame(m_eyesGroup, frame);
    m_face.addSublayer(&m_eyesGroup);
    for (std::size_t i = 0; i < 2; ++i) {
        const double x = NibboArt::kEyeX[i];
        ShapeLayer &eye = m_eyes[i];
        setFrame(eye, frame);
        eye.setPath(eyePath(x, NibboLids::Open));
        eye.setFillColor(ink());
        m_eyesGroup.addSublayer(&eye);

        ShapeLayer &spark = m_sparks[i];
        pivot(spark, m_geo, NibboArt::glintCentre(x, m_skin));
        spark.setPath(tileShape(NibboArt::glint(x, m_skin)));
        spark.setFillColor(normal ? rgb(0xFFF4D8) : rgb(0xFFD34D));
        spark.setLineWidth(0);
        spark.setLineCap(Qt::RoundCap);
        spark.setLineJoin(Qt::RoundJoin);
        spark.setRasterized(true);
        m_eyesGroup.addSublayer(&spark);

        ShapeLayer &dot = m_dots[i];
        setFrame(dot, frame);
        dot.setPath(tileEllipse({x - 12.71, 531.61, 8.06, 8.06}));
        dot.setFillColor(rgb(0xFFF4D8));
        dot.setLineWidth(0);
        dot.setLineCap(Qt::RoundCap);
        dot.setLineJoin(Qt::RoundJoin);
        dot.setOpacity(normal ? 0.85 : 0);
        dot.setRasterized(true);
        m_eyesGroup.addSublayer(&dot);
    }
}

void NibboRig::buildFX()
{
    const double size = m_geo.size;

    // The sleep letters: one "z" outline centred on each glyph's own point.
    const QPainterPath z = textPath(QStringLiteral("z"), 30, QFont::Black);
    const QPointF zCentre = z.boundingRect().center();
    const std::array<double, 2> zScale {0.62, 0.46};
    const std::array<QPointF, 2> zPlace {QPointF(830, 120), QPointF(900, 30)};
    for (std::size_t i = 0; i < 2; ++i) {
        ShapeLayer &glyph = m_zs[i];
        const double k = zScale[i] * size / 84;
        glyph.setBounds({});
        glyph.setPosition(m_fxGeo.map(zPlace[i]));
        glyph.setPath(QTransform::fromScale(k, k).map(QTransform::fromTranslate(-zCentre.x(), -zCentre.y()).map(z)));
        glyph.setFillColor(rgb(0x4A3A66));
        glyph.setStrokeColor(Qt::white);
        glyph.setLineWidth(1.6);
        glyph.setLineJoin(Qt::RoundJoin);
        glyph.setOpacity(0);
        glyph.setRasterized(true); // drifts and fades: its outline is filled once
        m_fx.addSublayer(&glyph);
    }

    // The recording badge: a red pill with a white dot and "REC", tilted over the tile's upper right.
    const double h = std::max(0.17 * size, 12.0);
    const QPainterPath text = textPath(QStringLiteral("REC"), 0.62 * h, QFont::Black);
    const QRectF textBox = text.boundingRect();
    const double w = 0.94 * h + textBox.width() + 0.36 * h;
    const QRectF bounds(0, 0, w, h);
    m_rec.setBounds(bounds);
    setFrame(m_recBody, bounds);
    m_rec.addSublayer(&m_recBody);

    QPainterPath pill;
    pill.addRoundedRect(bounds, h / 2, h / 2);
    // The pill's small shadow, #5A0A10 at 0.35, blurred 1.5 points and 1 point lower on screen (y is up).
    const double blur = 1.5;
    const double margin = std::ceil(3 * blur) + 1;
    const QRectF shadowFrame = bounds.adjusted(-margin, -margin, margin, margin).translated(0, -1);
    QImage shape(NibboBitmaps::pixelSize({0, shadowFrame.size(), {}}, m_scale), QImage::Format_ARGB32_Premultiplied);
    if (!shape.isNull()) {
        shape.setDevicePixelRatio(m_scale);
        shape.fill(Qt::transparent);
        {
            QPainter painter(&shape);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(pill.translated(margin, margin), Qt::black);
        }
        setFrame(m_pillShadow, shadowFrame);
        m_pillShadow.setContents(NibboBitmaps::shadowOf(shape, blur * m_scale, rgb(0x5A0A10, 0.35)));
    }
    m_recBody.addSublayer(&m_pillShadow);

    setFrame(m_pill, bounds);
    m_pill.setPath(pill);
    m_pill.setFillColor(rgb(0xFF3B30));
    m_pill.setStrokeColor(Qt::white);
    m_pill.setLineWidth(std::max(0.1 * h, 1.2));
    m_recBody.addSublayer(&m_pill);
    // The dot pulses over the pill and under the label: all three are laid down as pictures at each frame.
    for (ShapeLayer *part : {&m_pill, &m_recDot, &m_label})
        part->setRasterized(true);

    setFrame(m_recDot, bounds);
    QPainterPath dot;
    dot.addEllipse(QRectF(0.36 * h, 0.31 * h, 0.38 * h, 0.38 * h));
    m_recDot.setPath(dot);
    m_recDot.setFillColor(Qt::white);
    m_recBody.addSublayer(&m_recDot);

    setFrame(m_label, bounds);
    m_label.setPath(text.translated(0.94 * h - textBox.left(), (h - textBox.height()) / 2 - textBox.top()));
    m_label.setFillColor(Qt::white);
    m_recBody.addSublayer(&m_label);

    m_rec.setPosition(m_fxGeo.map({690, 104}));
    m_rec.setTransform({1, 1, -0.16, 0, 0});
    m_rec.setHidden(true);
    m_fx.addSublayer(&m_rec);
}
