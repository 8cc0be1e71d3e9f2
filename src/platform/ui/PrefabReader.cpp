/*
 * Builds a widget tree from parsed JSON and stops with a PrefabError at the first mistake it
 * meets. TreeBuilder goes down the nodes: each one gets an ObjectReader, a widget of its type, its
 * properties, its portrait swaps and then its children. ObjectReader checks the values and records
 * the keys asked for, so every key a node may have must be requested before RejectUnknown runs.
 * Toggle groups are the exception to this single pass: they are collected on the way and linked
 * once the tree is complete.
 */
#include "platform/ui/PrefabReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/PrefabError.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace galewright::platform::ui {

namespace {

using nlohmann::json;

// Screen units, far beyond any screen: large enough for every layout, small
// enough that sums of positions and sizes stay finite.
constexpr double kMostCoordinate = 100000.0;
// Deeper than any screen needs; the tree is built, drawn and destroyed
// recursively, so a bound keeps a damaged file from overflowing the stack.
constexpr int kDeepestNesting = 32;

// A number within [min, max], judged as the double it was read as: a float
// conversion would make a huge number an infinity.
bool NumberIn(const json& value, double min, double max) {
    if (!value.is_number()) return false;
    const auto number = value.get<double>();
    // Both ends are allowed, so an alpha of exactly 0 or 1 passes.
    return number >= min && number <= max;
}

// A point whose two numbers are screen coordinates.
bool IsPoint(const json& value) {
    // The array and size tests come first, because the elements may only be indexed once both are
    // known to exist.
    return value.is_array() && value.size() == 2 &&
           NumberIn(value[0], -kMostCoordinate, kMostCoordinate) &&
           NumberIn(value[1], -kMostCoordinate, kMostCoordinate);
}

// Reads the keys of one JSON object, remembering which were used so that a
// key nobody asked for is reported as a mistake.
class ObjectReader {
  public:
    // Keeps references to the file name and the object, so both must outlive the reader; the
    // pointer is its own copy.
    ObjectReader(const std::string& file, const json& object, std::string pointer)
        : _file(file), _object(object), _pointer(std::move(pointer)) {
        // Checked here so that the other methods can look up keys without testing the type again.
        if (!_object.is_object()) throw PrefabError(_file, _pointer, "an object");
    }

    [[nodiscard]] const std::string& File() const { return _file; }
    [[nodiscard]] std::string PointerOf(std::string_view key) const {
        // At the root the pointer is empty, so the key "rect" gives "/rect"; inside the third
        // child it gives "/children/2/rect".
        return _pointer + "/" + std::string(key);
    }
    // Whether the object has the key (without using it).
    [[nodiscard]] bool Has(std::string_view key) const { return _object.contains(key); }
    // Marks the key as known even when it is absent, and returns null then. A key written with a
    // JSON null is present, so it yields a valid pointer and fails the type checks of the callers.
    [[nodiscard]] const json* Get(std::string_view key) {
        _used.insert(std::string(key));
        const auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }
    // Being noreturn, it lets callers use a value right after their check, and lets Make end
    // without a return.
    [[noreturn]] void Fail(std::string_view key, std::string_view expected) const {
        throw PrefabError(_file, PointerOf(key), expected);
    }

    std::string RequireString(std::string_view key) {
        const json* v = Get(key);
        // A missing key has no place of its own, so the error points at the object; a value of the
        // wrong type is reported at the key.
        if (!v) throw PrefabError(_file, _pointer, fmt::format("a \"{}\" text", key));
        if (!v->is_string()) Fail(key, "a text");
        return v->get<std::string>();
    }
    // Like the other optional readers below, it leaves out untouched when the key is absent, so
    // whatever the caller put there serves as the default.
    void String(std::string_view key, std::string& out) {
        if (const json* v = Get(key)) {
            if (!v->is_string()) Fail(key, "a text");
            out = v->get<std::string>();
        }
    }
    void Bool(std::string_view key, bool& out) {
        if (const json* v = Get(key)) {
            if (!v->is_boolean()) Fail(key, "true or false");
            out = v->get<bool>();
        }
    }
    void Number(std::string_view key, float& out, float min = -1e9f, float max = 1e9f) {
        if (const json* v = Get(key)) {
            if (!v->is_number()) Fail(key, "a number");
            // Checked as a double before the conversion to float, so the value stored is finite
            // and within the limits.
            if (!NumberIn(*v, static_cast<double>(min), static_cast<double>(max))) {
                Fail(key, fmt::format("a number from {} to {}", min, max));
            }
            out = v->get<float>();
        }
    }
    void Integer(std::string_view key, int& out, int min, int max) {
        if (const json* v = Get(key)) {
            // The test is on how the number is written: 3 passes, but 3.0 is read as a
            // floating-point number and is refused.
            if (!v->is_number_integer()) Fail(key, "a whole number");
            // Unsigned values are compared as such: read as signed, a huge
            // one would wrap to a small negative number.
            bool inRange = false;
            if (v->is_number_unsigned()) {
                const auto n = v->get<std::uint64_t>();
                // The sign of max is tested first, since a negative max cast to unsigned would
                // turn into a huge limit. Once n is known not to exceed max, the signed cast on
                // the next line cannot overflow.
                inRange = max >= 0 && n <= static_cast<std::uint64_t>(max) &&
                          static_cast<std::int64_t>(n) >= min;
            } else {
                const auto n = v->get<std::int64_t>();
                inRange = n >= min && n <= max;
            }
            if (!inRange) Fail(key, fmt::format("a whole number from {} to {}", min, max));
            // The range check has already confined the value to two int limits, so neither
            // conversion loses anything.
            out = static_cast<int>(v->get<std::int64_t>());
        }
    }
    void Pair(std::string_view key, Vec2& out) {
        if (const json* v = Get(key)) {
            // Nothing is written unless both numbers pass, so out never ends up with one new and
            // one old coordinate.
            if (!IsPoint(*v)) {
                Fail(key, fmt::format("an array of two numbers [x, y] from {} to {}",
                                      -kMostCoordinate, kMostCoordinate));
            }
            out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        }
    }
    void Colour(std::string_view key, Color& out) {
        if (const json* v = Get(key)) {
            // A value that is not a string becomes an empty result, so it shares the error for a
            // text that names no colour.
            const auto color = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
            if (!color) Fail(key, "a colour: #RRGGBB, #RRGGBBAA or a colour name");
            out = *color;
        }
    }
    template <typename E>
    void Choice(std::string_view key, E& out, const std::map<std::string, E>& choices) {
        if (const json* v = Get(key)) {
            // A value that is not a string is treated like an unknown name, so both get the list
            // of choices.
            const auto it = v->is_string() ? choices.find(v->get<std::string>()) : choices.end();
            if (it == choices.end()) {
                std::string names;
                // The map is sorted by name, so the message lists the choices alphabetically, such
                // as "Bottom, Left, Right, Top".
                for (const auto& [name, value] : choices) {
                    names += names.empty() ? name : ", " + name;
                }
                Fail(key, "one of " + names);
            }
            out = it->second;
        }
    }
    // Fails on the first key no reader asked for.
    void RejectUnknown(std::string_view what) const {
        for (const auto& [key, value] : _object.items()) {
            // Has does not mark a key, so one that was only tested with Has and then not read
            // would be rejected here.
            if (!_used.contains(key)) {
                throw PrefabError(_file, PointerOf(key), fmt::format("no \"{}\" in {}", key, what));
            }
        }
    }

  private:
    const std::string& _file;
    const json& _object;
    std::string _pointer;
    std::set<std::string, std::less<>> _used;
};

// A toggle names its group; groups may come later in the file, so the links
// are made once the whole tree exists.
struct PendingGroup {
    // Points into the tree being built, which owns the toggle; the entry is of use only while that
    // tree exists.
    Toggle* toggle;
    std::string group;
    // Kept because the reader that could name this place is gone by the time the groups are
    // linked.
    std::string pointer;
};

// Holds the state of one build. The pending groups pile up and are not cleared, so each tree needs
// a new builder.
class TreeBuilder {
  public:
    explicit TreeBuilder(const std::string& file) : _file(file) {}

    std::unique_ptr<Widget> Build(const json& node) {
        // The root has the empty pointer and counts as level 1, so 32 levels are accepted and the
        // 33rd is refused. If anything throws, the unique_ptr frees the part already built.
        auto root = BuildNode(node, "", 1);
        for (const auto& pending : _groups) {
            // The root is compared on its own, so that a toggle can also belong to a group that is
            // the top widget of the prefab.
            Widget* found =
                root->Name() == pending.group ? root.get() : root->FindByName(pending.group);
            // Casting a null pointer gives null, so a name that is not found and a widget of
            // another type end in the same error.
            auto* group = dynamic_cast<ToggleGroup*>(found);
            if (!group) {
                throw PrefabError(_file, pending.pointer,
                                  fmt::format("the name of a ToggleGroup in this prefab, not "
                                              "\"{}\"",
                                              pending.group));
            }
            pending.toggle->SetGroup(group);
        }
        return root;
    }

  private:
    // The order of the steps matters: the type decides which widget and keys there are, and the
    // portrait values start from the landscape ones already read. The children come last, each one
    // level deeper.
    std::unique_ptr<Widget> BuildNode(const json& node, const std::string& pointer, int depth) {
        if (depth > kDeepestNesting) {
            throw PrefabError(_file, pointer,
                              fmt::format("widgets nested at most {} deep", kDeepestNesting));
        }
        ObjectReader r(_file, node, pointer);
        const std::string type = r.RequireString("type");
        auto widget = Make(type, r);
        widget->SetName(r.RequireString("name"));
        ReadCommon(r, *widget);
        ReadProperties(r, *widget);
        // Must follow the two reads above, because each swap begins with a copy of the landscape
        // value.
        ReadPortrait(r, *widget);
        // Asked for before RejectUnknown so that the key counts as known, although the children
        // are built only afterwards. A misspelt key is therefore reported before any mistake
        // further down.
        const json* children = r.Get("children");
        r.RejectUnknown("a " + type);
        if (children) {
            if (!children->is_array()) r.Fail("children", "an array of widgets");
            for (std::size_t i = 0; i < children->size(); ++i) {
                // The pointer grows with each level: the third child of the first child is at
                // "/children/0/children/2".
                widget->Add(BuildNode((*children)[i], fmt::format("{}/children/{}", pointer, i),
                                      depth + 1));
            }
        }
        return widget;
    }

    std::unique_ptr<Widget> Make(const std::string& type, ObjectReader& r) {
        if (type == "Rect") return std::make_unique<Widget>();
        if (type == "Image") return std::make_unique<Image>();
        if (type == "Label") return std::make_unique<Label>();
        if (type == "Button") return std::make_unique<Button>();
        if (type == "Slider") return std::make_unique<Slider>();
        if (type == "Toggle") return std::make_unique<Toggle>();
        if (type == "ToggleGroup") return std::make_unique<ToggleGroup>();
        if (type == "TextField") return std::make_unique<TextField>();
        if (type == "EventSystem") return std::make_unique<EventSystem>();
        if (type == "ScrollView") return std::make_unique<ScrollView>();
        if (type == "Polyline") return std::make_unique<Polyline>();
        if (type == "HorizontalLayout") {
            return std::make_unique<LayoutGroup>("", LayoutGroup::Kind::Horizontal);
        }
        if (type == "VerticalLayout") {
            return std::make_unique<LayoutGroup>("", LayoutGroup::Kind::Vertical);
        }
        if (type == "GridLayout") return std::make_unique<LayoutGroup>("", LayoutGroup::Kind::Grid);
        // Fail throws, so a type that matches nothing above cannot fall off the end of the
        // function.
        r.Fail("type",
               "a widget type: Rect, Image, Label, Button, Slider, Toggle, ToggleGroup, "
               "TextField, EventSystem, ScrollView, Polyline, HorizontalLayout, VerticalLayout or "
               "GridLayout");
    }

    static void ReadCommon(ObjectReader& r, Widget& w) {
        // The values up to the rect are read into locals that hold the default and are then always
        // set, so an absent key resets the widget to that default: no tag, active, fully opaque,
        // interactable.
        std::string tag;
        r.String("tag", tag);
        w.SetTag(tag);
        bool active = true;
        r.Bool("active", active);
        w.SetActive(active);
        float alpha = 1.0f;
        r.Number("alpha", alpha, 0.0f, 1.0f);
        w.SetAlpha(alpha);
        float groupAlpha = 1.0f;
        r.Number("groupAlpha", groupAlpha, 0.0f, 1.0f);
        w.SetGroupAlpha(groupAlpha);
        bool groupInteractable = true;
        r.Bool("interactableGroup", groupInteractable);
        w.SetGroupInteractable(groupInteractable);
        if (const json* rect = r.Get("rect")) {
            // The nested object has its own reader and its own list of used keys, with errors
            // pointing inside "rect".
            ObjectReader rr(r.File(), *rect, r.PointerOf("rect"));
            auto& t = w.Transform();
            // Read straight into the transform, so keys left out keep the values it was created
            // with.
            rr.Pair("anchorMin", t.anchorMin);
            rr.Pair("anchorMax", t.anchorMax);
            rr.Pair("pivot", t.pivot);
            rr.Pair("position", t.anchoredPosition);
            rr.Pair("size", t.sizeDelta);
            rr.Number("scale", t.localScale, 0.0f, 100.0f);
            rr.Number("rotation", t.rotation, -360.0f, 360.0f);
            rr.Bool("fit", t.fitInParent);
            rr.Pair("minSize", t.minSize);
            rr.RejectUnknown(
                "a rect (anchorMin, anchorMax, pivot, position, size, scale, rotation, fit, "
                "minSize)");
        }
    }

    // A value the portrait arrangement replaces, when the object names it:
    // read over a copy of the landscape one and swapped in as the window turns.
    template <typename T, typename Read>
    static void Swapped(ObjectReader& r, std::string_view key, Widget& w, T& field, Read read) {
        // Without the key no swap is added, so the field keeps one value in both arrangements.
        if (!r.Has(key)) return;
        // The copy keeps the landscape value in place while the portrait one is read and checked.
        T other = field;
        read(r, key, other);
        // The lambda refers to the field itself, so the field must belong to the widget that keeps
        // the swap. Each call exchanges the two values: with 10 in the field and 40 in other, the
        // first call shows 40 and keeps 10, and the second restores 10. It must be mutable to
        // change its own copy.
        w.AddPortraitSwap([&field, other]() mutable { std::swap(field, other); });
    }

    // The "portrait" member: what changes in a window taller than wide. It
    // names only what differs; everything else keeps the landscape value.
    static void ReadPortrait(ObjectReader& r, Widget& w) {
        const json* portrait = r.Get("portrait");
        if (!portrait) return;
        ObjectReader pr(r.File(), *portrait, r.PointerOf("portrait"));
        const auto pair = [](ObjectReader& o, std::string_view key, Vec2& v) {
            o.Pair(key, v);
        };
        const auto flag = [](ObjectReader& o, std::string_view key, bool& v) {
            o.Bool(key, v);
        };
        if (const json* rect = pr.Get("rect")) {
            ObjectReader rr(r.File(), *rect, pr.PointerOf("rect"));
            auto& t = w.Transform();
            // The reader handed to Swapped is the one for the portrait rect, so an error points to
            // "portrait/rect" and not to the landscape rect. There is no swap for rotation, so
            // that key is refused here.
            Swapped(rr, "anchorMin", w, t.anchorMin, pair);
            Swapped(rr, "anchorMax", w, t.anchorMax, pair);
            Swapped(rr, "pivot", w, t.pivot, pair);
            Swapped(rr, "position", w, t.anchoredPosition, pair);
            Swapped(rr, "size", w, t.sizeDelta, pair);
            Swapped(rr, "scale", w, t.localScale,
                    [](ObjectReader& o, std::string_view key, float& v) {
                        o.Number(key, v, 0.0f, 100.0f);
                    });
            Swapped(rr, "fit", w, t.fitInParent, flag);
            Swapped(rr, "minSize", w, t.minSize, pair);
            rr.RejectUnknown(
                "a portrait rect (anchorMin, anchorMax, pivot, position, size, scale, fit, "
                "minSize)");
        }
        std::string_view what = "a portrait arrangement (rect)";
        if (auto* label = dynamic_cast<Label*>(&w)) {
            what = "a label's portrait arrangement (rect, fontSize, align)";
            // The size can only be changed through SetFontSize, which also parses the runs again;
            // a plain swap of a field would leave them at the old size.
            if (pr.Has("fontSize")) {
                float size = label->FontSize();
                pr.Number("fontSize", size, 1.0f, 1000.0f);
                label->AddPortraitSwap([label, size]() mutable {
                    // Remembered before the setter overwrites it, so that the next call can put it
                    // back.
                    const float shown = label->FontSize();
                    label->SetFontSize(size);
                    size = shown;
                });
            }
            Swapped(pr, "align", w, label->horizontalAlign,
                    [](ObjectReader& o, std::string_view key, HorizontalAlign& v) {
                        o.Choice(key, v,
                                 std::map<std::string, HorizontalAlign>{
                                     {"Left", HorizontalAlign::Left},
                                     {"Center", HorizontalAlign::Center},
                                     {"Right", HorizontalAlign::Right}});
                    });
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(&w)) {
            what =
                "a layout's portrait arrangement (rect, layout, spacing, cellSize, columns, "
                "expandCross, fitContent)";
            // The kind itself can change, so a row can turn into a column or a grid in portrait.
            Swapped(pr, "layout", w, layout->kind,
                    [](ObjectReader& o, std::string_view key, LayoutGroup::Kind& v) {
                        o.Choice(key, v,
                                 std::map<std::string, LayoutGroup::Kind>{
                                     {"Horizontal", LayoutGroup::Kind::Horizontal},
                                     {"Vertical", LayoutGroup::Kind::Vertical},
                                     {"Grid", LayoutGroup::Kind::Grid}});
                    });
            Swapped(pr, "spacing", w, layout->spacing, pair);
            // Accepted for every kind, unlike in ReadLayout, because a row or column may become a
            // grid in portrait and then needs its cells described.
            Swapped(pr, "cellSize", w, layout->cellSize, pair);
            Swapped(
                pr, "columns", w, layout->columns,
                [](ObjectReader& o, std::string_view key, int& v) { o.Integer(key, v, 0, 1000); });
            Swapped(pr, "expandCross", w, layout->expandCross, flag);
            Swapped(pr, "fitContent", w, layout->fitContent, flag);
        } else if (auto* image = dynamic_cast<Image*>(&w)) {
            // Buttons and toggles are images too, so they also come through here and can change
            // their colour.
            what = "an image's portrait arrangement (rect, color)";
            Swapped(pr, "color", w, image->color,
                    [](ObjectReader& o, std::string_view key, Color& v) { o.Colour(key, v); });
        } else if (auto* scroll = dynamic_cast<ScrollView*>(&w)) {
            what = "a scroll view's portrait arrangement (rect, horizontal, vertical)";
            Swapped(pr, "horizontal", w, scroll->horizontal, flag);
            Swapped(pr, "vertical", w, scroll->vertical, flag);
        }
        // Each branch has set what to its own list of keys, so the message tells which ones this
        // kind of widget takes.
        pr.RejectUnknown(what);
    }

    // Shared by images, buttons and toggles, which all carry the same picture properties.
    void ReadImage(ObjectReader& r, Image& image) {
        r.String("sprite", image.sprite);
        r.Colour("color", image.color);
        r.Bool("raycastTarget", image.raycastTarget);
        if (const json* fill = r.Get("fill")) {
            ObjectReader fr(_file, *fill, r.PointerOf("fill"));
            fr.Choice("method", image.fillMethod,
                      std::map<std::string, FillMethod>{{"None", FillMethod::None},
                                                        {"Horizontal", FillMethod::Horizontal},
                                                        {"Vertical", FillMethod::Vertical},
                                                        {"Radial", FillMethod::Radial}});
            fr.Choice("origin", image.fillOrigin,
                      std::map<std::string, FillOrigin>{{"Left", FillOrigin::Left},
                                                        {"Right", FillOrigin::Right},
                                                        {"Bottom", FillOrigin::Bottom},
                                                        {"Top", FillOrigin::Top}});
            fr.Bool("clockwise", image.clockwise);
            // Starts from the current amount, so a fill without "amount" keeps it.
            float amount = image.FillAmount();
            fr.Number("amount", amount, 0.0f, 1.0f);
            image.SetFillAmount(amount);
            fr.RejectUnknown("a fill (method, origin, clockwise, amount)");
        }
    }

    void ReadProperties(ObjectReader& r, Widget& w) {
        // Toggle and Button are tested before Image, since the cast to Image succeeds for them as
        // well and would skip their own keys. A plain Rect matches no branch and has only the keys
        // read elsewhere.
        if (auto* toggle = dynamic_cast<Toggle*>(&w)) {
            ReadImage(r, *toggle);
            bool on = false;
            r.Bool("isOn", on);
            toggle->SetIsOnWithoutNotify(on);
            r.Bool("interactable", toggle->interactable);
            r.Colour("checkColor", toggle->checkColor);
            std::string group;
            r.String("group", group);
            // Only noted here, because the group may not have been built yet. An empty name counts
            // as no group.
            if (!group.empty()) _groups.push_back({toggle, group, r.PointerOf("group")});
        } else if (auto* button = dynamic_cast<Button*>(&w)) {
            ReadImage(r, *button);
            bool interactable = true;
            r.Bool("interactable", interactable);
            button->SetInteractable(interactable);
        } else if (auto* image = dynamic_cast<Image*>(&w)) {
            ReadImage(r, *image);
        } else if (auto* label = dynamic_cast<Label*>(&w)) {
            ReadLabel(r, *label);
        } else if (auto* slider = dynamic_cast<Slider*>(&w)) {
            ReadSlider(r, *slider);
        } else if (auto* field = dynamic_cast<TextField*>(&w)) {
            ReadTextField(r, *field);
        } else if (auto* group = dynamic_cast<ToggleGroup*>(&w)) {
            r.Bool("allowSwitchOff", group->allowSwitchOff);
        } else if (auto* scroll = dynamic_cast<ScrollView*>(&w)) {
            r.Bool("horizontal", scroll->horizontal);
            r.Bool("vertical", scroll->vertical);
            r.Number("wheelStep", scroll->wheelStep, 0.0f);
            r.Colour("background", scroll->background);
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(&w)) {
            ReadLayout(r, *layout);
        } else if (auto* line = dynamic_cast<Polyline*>(&w)) {
            ReadPolyline(r, *line);
        }
    }

    static void ReadLabel(ObjectReader& r, Label& label) {
        std::string font = label.Font();
        r.String("font", font);
        label.SetFont(font);
        float size = label.FontSize();
        r.Number("fontSize", size, 1.0f, 1000.0f);
        label.SetFontSize(size);
        Color color = label.TextColor();
        r.Colour("color", color);
        label.SetColor(color);
        r.Choice("align", label.horizontalAlign,
                 std::map<std::string, HorizontalAlign>{{"Left", HorizontalAlign::Left},
                                                        {"Center", HorizontalAlign::Center},
                                                        {"Right", HorizontalAlign::Right}});
        r.Choice("valign", label.verticalAlign,
                 std::map<std::string, VerticalAlign>{{"Top", VerticalAlign::Top},
                                                      {"Middle", VerticalAlign::Middle},
                                                      {"Bottom", VerticalAlign::Bottom}});
        r.Bool("wrap", label.wrap);
        std::string text;
        r.String("text", text);
        // Set last because the size and colour setters parse the text again; until now it was
        // empty, so the real text is parsed once.
        label.SetText(std::move(text));
    }

    static void ReadSlider(ObjectReader& r, Slider& slider) {
        float min = slider.MinValue();
        float max = slider.MaxValue();
        r.Number("min", min);
        r.Number("max", max);
        // Equal limits are accepted. The check uses the final values, so a "min" above the default
        // maximum also fails, and is reported at "max" even if that key is absent.
        if (max < min) r.Fail("max", "a number not below \"min\"");
        // Set before the current value is fetched below, so that the value is read with the new
        // range in place.
        slider.SetRange(min, max);
        r.Bool("wholeNumbers", slider.wholeNumbers);
        r.Bool("vertical", slider.vertical);
        r.Bool("interactable", slider.interactable);
        r.Colour("trackColor", slider.trackColor);
        r.Colour("fillColor", slider.fillColor);
        r.Colour("handleColor", slider.handleColor);
        float value = slider.Value();
        // A value outside the range is an error and is not clamped: with limits 0 and 10, a value
        // of 12 is refused.
        r.Number("value", value, min, max);
        slider.SetValueWithoutNotify(value);
    }

    static void ReadTextField(ObjectReader& r, TextField& field) {
        int maxLength = 0;
        r.Integer("maxLength", maxLength, 0, 10000);
        // The lower limit of 0 makes this cast to an unsigned type harmless; a negative number
        // would become a huge length.
        field.maxLength = static_cast<std::size_t>(maxLength);
        r.String("font", field.font);
        r.Number("fontSize", field.fontSize, 1.0f, 1000.0f);
        r.Colour("color", field.textColor);
        r.Colour("plateColor", field.plateColor);
        r.Colour("caretColor", field.caretColor);
        r.Bool("interactable", field.interactable);
        std::string text;
        r.String("text", text);
        field.SetText(text);
    }

    static void ReadPolyline(ObjectReader& r, Polyline& line) {
        r.Colour("color", line.color);
        r.Number("thickness", line.thickness, 0.0f, 1000.0f);
        if (const json* points = r.Get("points")) {
            if (!points->is_array()) r.Fail("points", "an array of [x, y] points");
            for (std::size_t i = 0; i < points->size(); ++i) {
                const json& p = (*points)[i];
                if (!IsPoint(p)) {
                    // The index is part of the key, so an error in the third point is reported at
                    // "points/2".
                    r.Fail(fmt::format("points/{}", i),
                           fmt::format("an array of two numbers [x, y] from {} to {}",
                                       -kMostCoordinate, kMostCoordinate));
                }
                line.points.push_back({p[0].get<float>(), p[1].get<float>()});
            }
        }
    }

    static void ReadLayout(ObjectReader& r, LayoutGroup& layout) {
        if (const json* padding = r.Get("padding")) {
            // The size is checked before the elements are, so the four reads below always find a
            // number.
            if (!padding->is_array() || padding->size() != 4 ||
                !std::all_of(padding->begin(), padding->end(), [](const json& v) {
                    return NumberIn(v, -kMostCoordinate, kMostCoordinate);
                })) {
                r.Fail("padding",
                       fmt::format("an array of four numbers [left, right, top, bottom] from {} "
                                   "to {}",
                                   -kMostCoordinate, kMostCoordinate));
            }
            // The order in the file is the order of the members of Padding: [10, 20, 5, 0] means
            // left 10, right 20, top 5 and bottom 0.
            layout.padding = {(*padding)[0].get<float>(), (*padding)[1].get<float>(),
                              (*padding)[2].get<float>(), (*padding)[3].get<float>()};
        }
        r.Pair("spacing", layout.spacing);
        r.Bool("expandCross", layout.expandCross);
        r.Bool("fitContent", layout.fitContent);
        // Make has already set the kind, so it can be relied on here. For a row or a column these
        // two keys are not asked for, and RejectUnknown then refuses them.
        if (layout.kind == LayoutGroup::Kind::Grid) {
            r.Pair("cellSize", layout.cellSize);
            r.Integer("columns", layout.columns, 0, 1000);
        }
    }

    // Refers to the caller's string, which must stay alive for the whole build.
    const std::string& _file;
    std::vector<PendingGroup> _groups;
};

}  // namespace

std::unique_ptr<Widget> PrefabReader::Build(const nlohmann::json& node) const {
    // A new builder for each call means that no pending groups carry over from one tree to the
    // next.
    return TreeBuilder(_file).Build(node);
}

}  // namespace galewright::platform::ui
