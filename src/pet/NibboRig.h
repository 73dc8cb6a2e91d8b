// NibboRig.h: the mascot Nibbo as two layer trees, built once for one body size, skin and backing scale:
// the tile tree (root stage(), the mascot itself) and the effects tree (root fx(), the sleep letters and
// the recording badge around it), with the operations that animate them: lids, blinks and winks, faces,
// the cap's press and lift, gaze, twinkles, popping marks, rings, the giddy spin, the idle loops, dozing and
// the recording badge. Owned by the desktop pet; main thread only.
//
// Every operation adds explicit animations under fixed keys, starting from what is on screen, and sets the
// model values to their ends in the same step. Delayed follow-ups run through the Scheduler and die with
// the rig; none can be cancelled.
//
// The trees keep the mascot's own model: each surface is y-up (origin bottom left) and every shape is a
// design-space shape mapped by that surface's design transform (NibboGeometry). The flip to Qt's y-down
// painting happens once, in tileSurface() and fxSurface(), the layers to hang into a LayerHost; the two
// bitmaps (painted top row first) and nothing else carry a counter-flip. Rotations of the model therefore
// read as in a y-up world: a negative angle turns clockwise on screen.
#pragma once

#include "motion/Layer.h"
#include "motion/ShapeLayer.h"
#include "pet/NibboFace.h"
#include "pet/NibboGeometry.h"
#include "pet/NibboLids.h"
#include "pet/NibboSkin.h"

#include <QFont>
#include <QObject>
#include <QPainterPath>

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <optional>

class Scheduler;

class NibboRig
{
public:
    // `random` gives numbers in [0, 1) for the idle choices (which way to glance, which mark twinkles);
    // unset, a seeded generator of the rig's own.
    NibboRig(double size, NibboSkin skin, double scale, Scheduler &scheduler, std::function<double()> random = {});
    ~NibboRig();
    NibboRig(const NibboRig &) = delete;
    NibboRig &operator=(const NibboRig &) = delete;

    // The dark face colour, #221A2B.
    static QColor ink();
    // Glyph outlines of `text` in the desktop's sans font at `size` points and `weight`, in text space:
    // baseline at y = 0, y up. Callers place it by its bounding box. Empty when the font has no outlines.
    static QPainterPath textPath(const QString &text, double size, QFont::Weight weight);

    const NibboGeometry &geo() const { return m_geo; }
    const NibboGeometry &fxGeo() const { return m_fxGeo; }
    NibboSkin skin() const { return m_skin; }
    double scale() const { return m_scale; }
    // The tile outline on the tile surface (y up): the pet's hit path.
    const QPainterPath &tilePath() const { return m_tilePath; }
    // What to add to the tile window's origin to get the effects window's, so that both design spaces meet.
    QPointF fxOffset() const;
    // The outline of the eye centred on design x `eyeX` with `lids`, on the tile surface: 48 points in an
    // order that every lid state shares, so outlines blend point by point.
    QPainterPath eyePath(double eyeX, NibboLids lids) const;

    // The layers to hang into the hosts of the two windows: the trees flipped to y down, with the host's
    // coordinates equal to the surface's (stage size and fxGeo().stage).
    Layer &tileSurface() { return m_tileSurface; }
    Layer &fxSurface() { return m_fxSurface; }

    Layer &stage() { return m_stage; }
    Layer &fx() { return m_fx; }
    Layer &base() { return m_base; }
    ShapeLayer &halo() { return m_halo; }
    Layer &breathe() { return m_breathe; }
    Layer &spin() { return m_spin; }
    Layer &lean() { return m_lean; }
    Layer &cap() { return m_cap; }
    Layer &capImage() { return m_capImage; }
    Layer &face() { return m_face; }
    Layer &eyesGroup() { return m_eyesGroup; }
    ShapeLayer &cheeks() { return m_cheeks; }
    Layer &grin() { return m_grin; }
    std::array<ShapeLayer, 2> &squeeze() { return m_squeeze; }
    ShapeLayer &stars() { return m_stars; }
    std::array<ShapeLayer, 2> &eyes() { return m_eyes; }
    std::array<ShapeLayer, 2> &sparks() { return m_sparks; }
    std::array<ShapeLayer, 2> &dots() { return m_dots; }
    std::array<ShapeLayer, 3> &marksR() { return m_marksR; }
    std::array<ShapeLayer, 3> &marksL() { return m_marksL; }
    std::array<ShapeLayer, 2> &zs() { return m_zs; }
    Layer &rec() { return m_rec; }
    Layer &recBody() { return m_recBody; }
    ShapeLayer &recDot() { return m_recDot; }

    // Expression state.
    NibboFace faceState() const { return m_faceState; }
    NibboLids lids() const { return m_lids; }
    bool dozing() const { return m_dozing; }
    bool recording() const { return m_recording; }
    bool winking() const { return m_winking; }
    double lift() const { return m_lift; }
    double pressed() const { return m_pressed; }
    bool loopsOn() const { return m_loopsOn; }
    // Movement allowed (Reduce Motion off) and rich effects allowed (power saving off).
    bool motion() const { return m_motion; }
    bool rich() const { return m_rich; }
    void setMotion(bool on) { m_motion = on; }
    void setRich(bool on) { m_rich = on; }
    // The cap's transform for press depth `p` and lift `l`: wider and shorter as it is pressed, sunk by
    // 20 design units at a full press and raised by 10 at a full lift, about the cap's bottom.
    LayerTransform capTransform(double p, double l) const;
    // Ring layers still expanding on the effects surface.
    std::size_t ringCount() const { return m_rings.size(); }

    // Reshapes both eyes to `lids` over `duration` seconds (0: at once); glints and dots follow.
    void setLids(NibboLids lids, double duration);
    // Shuts and reopens the eyes, keeping them shut for about `hold` seconds.
    void blink(double hold);
    // Squeezes the right eye for 0.42 s.
    void wink();
    // Shows the open eyes, the squeezed arcs or the stars.
    void setFaceState(NibboFace face);
    // Presses the cap down to depth `p` (0...1).
    void press(double p);
    // Records the press depth without moving the cap (a spring-back moves it).
    void setPressed(double p) { m_pressed = p; }
    // Springs the cap to `target`, starting with `velocity` (distances a second).
    void springCap(const LayerTransform &target, double velocity);
    // Raises the cap by `l` (0 or 1 in practice), brightening the face while it is up.
    void setLift(double l);
    // Turns the gaze (and the face and lean with it) to x right and y down (-1...1) over `duration` seconds.
    void look(double x, double y, double duration);
    // A glance to one side and back.
    void lookAround();
    // Turns and swells the glints and one of the marks.
    void twinkle();
    // Pops the marks on the right, and with `both` the mirrored ones on the left too.
    void popMarks(bool both);
    // An expanding ring behind the mascot: to `endScale`, line `width` design units, over `duration`
    // seconds, in `color` or the skin's ring colour.
    void ring(double endScale, double width, double duration, std::optional<QColor> color = std::nullopt);
    // Star eyes and a spin for `seconds`, then `completion` (not called if the rig is gone by then).
    void giddy(double seconds, std::function<void()> completion);

    // Starts (or restarts, with the current flags) the idle loops, or stops them.
    void setLoops(bool on);
    void setDozing(bool on);
    // Shows or hides the REC badge.
    void setRecording(bool on);
    // Stops the loops and removes every animation of both trees; model values and states stay.
    void stopAll();

private:
    void build();
    void buildTile();
    void buildFX();
    // Makes `layer` cover the whole surface of `geo` with its transforms about design point `pivot`.
    void pivot(Layer &layer, const NibboGeometry &geo, QPointF pivot) const;
    QPainterPath tileShape(const QPainterPath &design) const;
    QPainterPath tileEllipse(const QRectF &design) const;
    void applyFace();
    // Fades `layer` to `opacity` over `duration` seconds; nothing when its model opacity is already that.
    void fade(Layer &layer, double opacity, double duration);
    // Runs `fn` `seconds` from now unless the rig is gone by then.
    void after(double seconds, std::function<void()> fn);
    double random();
    double restingCheeks(bool lifted) const;
    static void removeAll(Layer &layer);

    Scheduler &m_scheduler;
    std::function<double()> m_random;
    // Follow-ups scheduled with this context are dropped when the rig goes.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    NibboGeometry m_geo;
    NibboGeometry m_fxGeo;
    NibboSkin m_skin;
    double m_scale;
    QPainterPath m_tilePath;

    Layer m_tileSurface;
    Layer m_fxSurface;
    Layer m_stage;
    Layer m_fx;
    Layer m_base;
    ShapeLayer m_halo;
    std::array<ShapeLayer, 3> m_marksR;
    std::array<ShapeLayer, 3> m_marksL;
    Layer m_breathe;
    Layer m_spin;
    Layer m_lean;
    Layer m_cap;
    Layer m_capImage;
    Layer m_face;
    ShapeLayer m_cheeks;
    Layer m_grin;
    ShapeLayer m_mouth;
    ShapeLayer m_innerMouth;
    std::array<ShapeLayer, 2> m_squeeze;
    ShapeLayer m_stars;
    Layer m_eyesGroup;
    std::array<ShapeLayer, 2> m_eyes;
    std::array<ShapeLayer, 2> m_sparks;
    std::array<ShapeLayer, 2> m_dots;
    std::array<ShapeLayer, 2> m_zs;
    Layer m_rec;
    Layer m_recBody;
    Layer m_pillShadow;
    ShapeLayer m_pill;
    ShapeLayer m_recDot;
    ShapeLayer m_label;
    std::list<std::unique_ptr<ShapeLayer>> m_rings;

    NibboFace m_faceState = NibboFace::Open;
    NibboLids m_lids = NibboLids::Open;
    bool m_dozing = false;
    bool m_recording = false;
    bool m_winking = false;
    double m_lift = 0;
    double m_pressed = 0;
    bool m_loopsOn = false;
    bool m_motion = true;
    bool m_rich = true;
};
