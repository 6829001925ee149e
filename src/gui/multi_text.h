#pragma once
// "MultiText": wrapped text whose first line is set in a title font and the rest in the main font.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/definition.h"
#include "gui/element.h"
#include "gui/font.h"

class VXEntity2DGUIMultiText;

class VXEntity2DGUIMultiTextType : public VXEntityTypeOf<VXEntity2DGUIMultiText, VXEntity2DGUIElementType> {
public:
    explicit VXEntity2DGUIMultiTextType(VXEntityDefinition& definition);
    ~VXEntity2DGUIMultiTextType() override;

    VXEntity2DGUIFont* GetTitleFont() const { return titleFont.get(); }
    VXEntity2DGUIFont* GetMainFont() const { return mainFont.get(); }
    const std::string& GetDefaultText() const { return defaultText; }
    int32_t GetJustify() const { return justify; }
    int32_t GetWrapWidth() const { return wrapWidth; }

protected:
    // Creates both font entities and loads their types.
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    VXEntityRef titleFontRef;                     // "TitleFontEnt"
    VXEntityRef mainFontRef;                      // "MainFontEnt"
    std::unique_ptr<VXEntity2DGUIFont> titleFont; // owned; null without "TitleFontEnt"
    std::unique_ptr<VXEntity2DGUIFont> mainFont;  // owned
    std::string defaultText;                      // "DefaultText"
    int32_t justify = 1;                          // "DefaultJustify"
    int32_t wrapWidth = -1;                       // "WrapWidth" in characters; below 1 splits at CR only
};

class VXEntity2DGUIMultiText : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyText = 1282;    // SetString, as for text
    static constexpr int32_t kPropertyGetText = 1283; // GetString

    explicit VXEntity2DGUIMultiText(VXEntityBaseType* type);

    bool SetString(int32_t id, const std::string& value) override;
    bool GetString(int32_t id, std::string* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    void Invalidate() override;
    VXEntity2DGUIElement* GetFont() override;

    void SetText(const std::string& value);
    const std::string& GetText() const { return text; }
    const std::vector<std::string>& GetLines();
    VXEntity2DGUIMultiTextType* GetMultiTextType() const {
        return static_cast<VXEntity2DGUIMultiTextType*>(type);
    }

private:
    void Layout();
    // The font line n is set in: the title font for the first line when there is one.
    VXEntity2DGUIFont* LineFont(size_t n) const;

    std::string text;               // starts as the default text
    std::vector<std::string> lines; // laid out from text
    bool relayout = true;
    VXRect area; // what the lines cover, relative to the element's position
};
