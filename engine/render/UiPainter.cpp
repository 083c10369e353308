// Drawing each kind of UI element with rounded shapes and fitted labels.
#include "engine/render/UiPainter.h"

#include "engine/platform/TextMeasure.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiStyle.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine {

namespace {
constexpr const char* ICON_CARET_DOWN = "\xEF\x83\x97"; // U+F0D7 in the icon font
constexpr const char* ICON_CHECK = "\xEF\x80\x8C";      // U+F00C

Color Times(Color c, Color tint) {
    return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}
Color Faded(Color c, float alpha) {
    return c.WithAlpha(c.a * alpha);
}
ShapeStyle Solid(Color c, float radius) {
    ShapeStyle s;
    s.top = s.bottom = c;
    s.radius = radius;
    return s;
}
uint64_t Hash(std::string_view text, float a, float b, float c, float d, int e) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const char ch : text)
        mix(static_cast<unsigned char>(ch));
    for (const float f : {a, b, c, d})
        mix(static_cast<uint64_t>(std::lround(f * 16.0f)));
    mix(static_cast<uint64_t>(e));
    return h;
}
} // namespace

UiPainter::UiPainter(UiRenderer& r, TextCache& t, FontSet& f) : renderer(r), texts(t), fonts(f) {}

PixelRect UiPainter::ToPixels(const UiRect& r) const {
    return PixelRect{r.x * space.scale, space.screenHeight - (r.y + r.height) * space.scale,
                     r.width * space.scale, r.height * space.scale};
}

void UiPainter::Paint(const UiTree& tree, const CanvasSpace& canvas, const UiStyle& uiStyle,
                      FontScript hanScript, Color buttonColor, uint64_t frameNumber) {
    space = canvas;
    style = &uiStyle;
    han = hanScript;
    bareButton = buttonColor;
    frame = frameNumber;
    clipping = false;
    renderer.SetClip(nullptr);
    if (fits.size() > 4096) fits.clear(); // a screen of ever-changing numbers must not grow this forever
    for (const UiElement& e : tree.Elements())
        DrawElement(e);
    renderer.SetClip(nullptr);
}

void UiPainter::DrawElement(const UiElement& e) {
    if (e.alpha <= 0.0f || (e.clipped && !e.Shows())) return;
    if (e.clipped != clipping || (e.clipped && !(e.clip == clip))) {
        clipping = e.clipped;
        clip = e.clip;
        const PixelRect c = ToPixels(e.clip);
        renderer.SetClip(e.clipped ? &c : nullptr);
    }
    const PixelRect area = ToPixels(e.area);
    if (e.option >= 0) {
        DrawEntry(e, area);
        return;
    }
    const bool enabled = e.button != nullptr     ? e.button->Interactable()
                         : e.toggle != nullptr   ? e.toggle->interactable
                         : e.slider != nullptr   ? e.slider->interactable
                         : e.dropdown != nullptr ? e.dropdown->interactable
                         : e.input != nullptr    ? e.input->interactable
                                                 : true;
    if (e.image != nullptr) {
        DrawImage(e, area, enabled);
    } else if (e.button != nullptr) {
        const Color c = enabled ? bareButton : Times(bareButton, style->disabledTint);
        renderer.DrawShape(area, Solid(Faded(c, e.alpha), style->radius * space.scale));
    }
    if (e.rawImage != nullptr) DrawPicture(e, area);
    if (e.toggle != nullptr) DrawToggle(e, area, enabled);
    if (e.slider != nullptr) DrawSlider(e, area, enabled);
    if (e.dropdown != nullptr) DrawDropdown(e, area);
    if (e.spinner != nullptr) DrawSpinner(e, area);
    float textEnd = area.x + 12.0f * space.scale;
    if (e.text != nullptr) textEnd = DrawLabel(*e.text, area, e.scale, e.alpha);
    if (e.input != nullptr && e.input->Focused()) {
        // The field's border lights up and a caret blinks after the text, twice a second.
        ShapeStyle ring = Solid(Color{0, 0, 0, 0}, style->radius * space.scale);
        ring.borderWidth = 3.0f * space.scale;
        ring.border = style->accent;
        renderer.DrawShape(area, ring);
        if ((frame / 30) % 2 == 0) {
            const float h = area.height * 0.55f;
            renderer.FillRect(
                PixelRect{textEnd + 2.0f, area.y + (area.height - h) * 0.5f, 3.0f * space.scale, h},
                style->accent);
        }
    }
}

void UiPainter::SetPicture(const std::string& source, GLuint texture, int width, int height) {
    if (texture == 0) {
        pictures.erase(source);
    } else {
        pictures[source] = Picture{texture, width, height};
    }
}

// A rendered picture's rows start at the bottom, as the raw image's region counts.
void UiPainter::DrawPicture(const UiElement& e, const PixelRect& area) {
    const RawImage& raw = *e.rawImage;
    const auto it = pictures.find(raw.source);
    if (it == pictures.end()) return;
    float x = raw.x, y = raw.y, w = raw.width, h = raw.height;
    const float pixelsWide = w * static_cast<float>(it->second.width);
    const float pixelsHigh = h * static_cast<float>(it->second.height);
    if (raw.cover && pixelsWide > 0.0f && pixelsHigh > 0.0f && area.width > 0.0f && area.height > 0.0f) {
        const float shown = area.width / area.height, part = pixelsWide / pixelsHigh;
        if (part > shown) {
            const float keep = w * shown / part;
            x += (w - keep) * 0.5f;
            w = keep;
        } else {
            const float keep = h * part / shown;
            y += (h - keep) * 0.5f;
            h = keep;
        }
    }
    const TextureRegion region{x, y + h, w, -h};
    renderer.DrawTexturePart(it->second.texture, area, region, Faded(raw.color, e.alpha));
}

void UiPainter::DrawImage(const UiElement& e, const PixelRect& area, bool enabled) {
    const Image& image = *e.image;
    const float radius = image.cornerRadius * space.scale * e.scale;
    if (image.shadow > 0.0f) {
        const float blur = image.shadow * space.scale * e.scale;
        const PixelRect s{area.x - blur * 0.5f, area.y - blur * 0.5f + blur * 0.33f, area.width + blur,
                          area.height + blur};
        ShapeStyle shade =
            Solid(Color{0.0f, 0.0f, 0.0f, 0.38f * e.alpha * image.color.a}, radius + blur * 0.5f);
        shade.softness = blur * 0.5f;
        shade.hollow = image.color.a >= 0.9f; // a see-through panel would show the shadow's middle
        renderer.DrawShape(s, shade);
    }
    PixelRect filled = area;
    filled.width *= std::clamp(image.fillAmount, 0.0f, 1.0f);
    ShapeStyle face;
    face.top = image.color;
    face.bottom = image.bottomColor.value_or(image.color);
    if (!enabled) {
        face.top = Times(face.top, style->disabledTint);
        face.bottom = Times(face.bottom, style->disabledTint);
    }
    face.top = Faded(face.top, e.alpha);
    face.bottom = Faded(face.bottom, e.alpha);
    face.radius = std::min(radius, filled.width * 0.5f);
    face.borderWidth = image.borderWidth * space.scale * e.scale;
    face.border = Faded(image.borderColor, e.alpha);
    renderer.DrawShape(filled, face);
}

void UiPainter::DrawToggle(const UiElement& e, const PixelRect& area, bool enabled) {
    const bool on = e.toggle->IsOn();
    const float radius = (e.image != nullptr ? e.image->cornerRadius : style->radius) * space.scale * e.scale;
    if (e.image != nullptr) {
        // A toggle with its own panel is a choice chip: the chosen one glows in the accent colour.
        if (!on) return;
        ShapeStyle glow = Solid(Faded(style->accent.WithAlpha(0.22f), e.alpha), radius);
        glow.borderWidth = 4.0f * space.scale * e.scale;
        glow.border = Faded(style->accent, e.alpha);
        renderer.DrawShape(area, glow);
        return;
    }
    const float side = std::min(area.height * 0.7f, area.width);
    const PixelRect box{area.x + area.height * 0.15f, area.y + (area.height - side) * 0.5f, side, side};
    Color back = on ? style->accent : style->track;
    if (!enabled) back = Times(back, style->disabledTint);
    renderer.DrawShape(box, Solid(Faded(back, e.alpha), side * 0.22f));
    if (on) {
        const int px = static_cast<int>(std::lround(side * 0.7f));
        if (const TextImage* tick =
                texts.Get(ICON_CHECK, TextStyle{FontScript::Latin, TextFace::Icon, px, 0})) {
            renderer.DrawTexture(
                tick->texture,
                PixelRect{std::floor(box.x + (side - static_cast<float>(tick->width)) * 0.5f),
                          std::floor(box.y + (side - static_cast<float>(tick->height)) * 0.5f),
                          static_cast<float>(tick->width), static_cast<float>(tick->height)},
                Faded(style->knob, e.alpha));
        }
    }
}

void UiPainter::DrawSlider(const UiElement& e, const PixelRect& area, bool enabled) {
    const float knob = area.height * 0.9f;
    const float trackHeight = std::max(4.0f, area.height * 0.28f);
    const float left = area.x + knob * 0.5f;
    const float span = std::max(1.0f, area.width - knob);
    const float t = std::clamp(e.slider->NormalizedValue(), 0.0f, 1.0f);
    const float ty = area.y + (area.height - trackHeight) * 0.5f;
    renderer.DrawShape(PixelRect{left, ty, span, trackHeight},
                       Solid(Faded(style->track, e.alpha), trackHeight * 0.5f));
    const Color fill = enabled ? style->accent : Times(style->accent, style->disabledTint);
    renderer.DrawShape(PixelRect{left, ty, span * t, trackHeight},
                       Solid(Faded(fill, e.alpha), trackHeight * 0.5f));
    const PixelRect k{left + span * t - knob * 0.5f, area.y + (area.height - knob) * 0.5f, knob, knob};
    ShapeStyle shadow = Solid(Color{0, 0, 0, 0.35f * e.alpha}, knob * 0.5f);
    shadow.softness = knob * 0.12f;
    renderer.DrawShape(PixelRect{k.x - knob * 0.06f, k.y + knob * 0.04f, knob * 1.12f, knob * 1.12f}, shadow);
    ShapeStyle face = Solid(Faded(style->knob, e.alpha), knob * 0.5f);
    face.borderWidth = std::max(2.0f, knob * 0.08f);
    face.border = Faded(fill, e.alpha);
    renderer.DrawShape(k, face);
}

void UiPainter::DrawDropdown(const UiElement& e, const PixelRect& area) {
    const Dropdown& d = *e.dropdown;
    if (e.text == nullptr && d.Value() >= 0 && d.Value() < static_cast<int>(d.options.size())) {
        Text chosen;
        chosen.text = d.options[static_cast<size_t>(d.Value())];
        chosen.fontSize = style->listFontSize;
        chosen.minFontSize = style->listFontSize * 0.6f;
        chosen.color = style->listText;
        chosen.alignment = TextAlignment::Left;
        const float pad = 24.0f * space.scale;
        DrawLabel(chosen,
                  PixelRect{area.x + pad, area.y, area.width - pad * 2.0f - area.height * 0.6f, area.height},
                  e.scale, e.alpha);
    }
    const int px = static_cast<int>(std::lround(area.height * 0.42f));
    if (const TextImage* caret =
            texts.Get(ICON_CARET_DOWN, TextStyle{FontScript::Latin, TextFace::Icon, px, 0})) {
        const auto w = static_cast<float>(caret->width), h = static_cast<float>(caret->height);
        renderer.DrawTexture(caret->texture,
                             PixelRect{std::floor(area.x + area.width - area.height * 0.5f - w * 0.5f),
                                       std::floor(area.y + (area.height - h) * 0.5f), w, h},
                             Faded(style->listText, e.alpha));
    }
}

void UiPainter::DrawSpinner(const UiElement& e, const PixelRect& area) {
    const int dots = std::max(1, e.spinner->dots);
    const float radius = std::min(area.width, area.height) * 0.5f;
    const float dot = radius * 0.26f;
    const float cx = area.x + area.width * 0.5f, cy = area.y + area.height * 0.5f;
    constexpr float DEGREES = 3.14159265f / 180.0f;
    for (int i = 0; i < dots; ++i) {
        // Dot i trails the lead (at the rotation) by i steps against the turn, which runs clockwise.
        const float step = 360.0f / static_cast<float>(dots);
        const float angle = (90.0f + e.rotation + step * static_cast<float>(i)) * DEGREES;
        const float x = cx + std::cos(angle) * (radius - dot * 0.5f);
        const float y = cy - std::sin(angle) * (radius - dot * 0.5f);
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(dots);
        renderer.DrawShape(PixelRect{x - dot * 0.5f, y - dot * 0.5f, dot, dot},
                           Solid(Faded(e.spinner->color, e.alpha * (0.15f + 0.85f * fade)), dot * 0.5f));
    }
}

void UiPainter::DrawEntry(const UiElement& e, const PixelRect& area) {
    const bool chosen = e.dropdown->Value() == e.option;
    const bool last = e.option + 1 == static_cast<int>(e.dropdown->options.size());
    ShapeStyle back = Solid(Faded(chosen ? style->listHover : style->listBack, e.alpha), 0.0f);
    if (last || e.option == 0) back.radius = 0.0f;
    renderer.DrawShape(area, back);
    Text label;
    label.text = e.dropdown->options[static_cast<size_t>(e.option)];
    label.fontSize = style->listFontSize;
    label.minFontSize = style->listFontSize * 0.6f;
    label.color = chosen ? style->accent : style->listText;
    label.alignment = TextAlignment::Left;
    const float pad = 24.0f * space.scale;
    DrawLabel(label, PixelRect{area.x + pad, area.y, area.width - 2.0f * pad, area.height}, e.scale, e.alpha);
}

const FittedText& UiPainter::FitFor(const Text& label, float boxWidth, float boxHeight, float scale) {
    const uint64_t key =
        Hash(label.text, label.fontSize * (label.wrap ? -1.0f : 1.0f) + label.minFontSize * 1000.0f, boxWidth,
             boxHeight, scale, static_cast<int>(label.face));
    Fit& fit = fits[key];
    if (fit.text != label.text || fit.fontSize != label.fontSize || fit.boxWidth != boxWidth ||
        fit.boxHeight != boxHeight || fit.scale != scale || fit.face != static_cast<int>(label.face) ||
        fit.fitted.lines.empty()) {
        fit.text = label.text;
        fit.fontSize = label.fontSize;
        fit.boxWidth = boxWidth;
        fit.boxHeight = boxHeight;
        fit.scale = scale;
        fit.face = static_cast<int>(label.face);
        fit.fitted = FitText(label, Vec2(boxWidth, boxHeight), LabelWidth(fonts, label, han, scale));
    }
    return fit.fitted;
}

float UiPainter::DrawLabel(const Text& label, const PixelRect& area, float elementScale, float alpha) {
    if (label.text.empty() || label.color.a * alpha <= 0.0f) return area.x + 12.0f * space.scale;
    // Fitting works in canvas units of the unscaled element; drawing multiplies by both scales.
    const float scale = space.scale * elementScale;
    const FittedText& fitted = FitFor(label, area.width / scale, area.height / scale, scale);
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fitted.fontSize * scale)), 4, 400);
    const FontScript script = LabelScript(label, han);
    const int outline = label.outlineWidth > 0.0f
                            ? std::max(1, static_cast<int>(std::lround(label.outlineWidth * scale)))
                            : 0;
    const float lineStep = fitted.fontSize * TEXT_LINE_HEIGHT * scale;
    const float blockHeight =
        lineStep * static_cast<float>(fitted.lines.size() - 1) + fitted.fontSize * scale;
    float top = area.y + (area.height - blockHeight) * 0.5f;
    float end = area.x;
    for (const std::string& line : fitted.lines) {
        // The runs of a line are drawn side by side, each with the font that has its characters.
        const auto runs = SplitRuns(fonts, line, script, han, label.face);
        float width = 0.0f;
        float height = 0.0f;
        runImages.clear();
        for (const TextRun& run : runs) {
            const TextImage* image = texts.Get(run.text, TextStyle{run.script, label.face, pixelSize, 0});
            runImages.push_back(image);
            if (image == nullptr) continue;
            width += static_cast<float>(image->width);
            height = std::max(height, static_cast<float>(image->height));
        }
        float x = area.x;
        if (label.alignment == TextAlignment::Center) x += (area.width - width) * 0.5f;
        if (label.alignment == TextAlignment::Right) x += area.width - width;
        x = std::floor(x);
        // The glyph image is taller than the font size (ascent and descent); centre it on the line.
        const float lineCentre = top + fitted.fontSize * scale * 0.5f;
        for (size_t k = 0; k < runs.size(); ++k) {
            const TextImage* image = runImages[k];
            if (image == nullptr) continue;
            const auto w = static_cast<float>(image->width);
            const auto h = static_cast<float>(image->height);
            const float y = std::floor(lineCentre - h * 0.5f);
            if (outline > 0) {
                if (const TextImage* ring =
                        texts.Get(runs[k].text, TextStyle{runs[k].script, label.face, pixelSize, outline})) {
                    renderer.DrawTexture(
                        ring->texture,
                        PixelRect{x - static_cast<float>(outline), y - static_cast<float>(outline),
                                  static_cast<float>(ring->width), static_cast<float>(ring->height)},
                        Faded(label.outlineColor, alpha * label.color.a));
                }
            }
            renderer.DrawTexture(image->texture, PixelRect{x, y, w, h}, Faded(label.color, alpha));
            x += w;
        }
        end = x;
        top += lineStep;
    }
    return end;
}

} // namespace moorwake::engine
