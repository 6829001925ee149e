#pragma once
// A scene is one full screen of the game. The type owns the GUI elements (sorted by priority, shared by
// every scene of that type), the cursor and the tooltip text; the scene owns its open dialogs, routes
// input to them before its own handling, keeps the tooltips and draws everything in a fixed order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/definition.h"
#include "entity/entity.h"
#include "gui/element.h"
#include "render/types.h"

class VXEntityDialogBox;
class VXEntity2DScene;

// Called when a dialog asks to close, with the callback data (or the scene when that is null) and the
// dialog, whose dialog id and result are set. False keeps the dialog open.
using VXDialogCallback = bool (*)(void* callbackData, VXEntityDialogBox* dialog);

// One placed element of a scene type; the entity belongs to the type and is null until loaded.
struct VXSceneElement {
    int32_t priority = 0; // 0..999; 500 and above are drawn by DrawTop
    VXPoint position;
    std::unique_ptr<VXEntity2DGUIElement> entity;
    VXEntityRef reference;
};

class VXEntity2DSceneType : public VXEntityTypeOf<VXEntity2DScene, VXEntityBaseType> {
public:
    static constexpr int32_t kMaxElements = 64;
    static constexpr int32_t kTopPriority = 500; // elements from here on are drawn by DrawTop

    explicit VXEntity2DSceneType(VXEntityDefinition& definition);
    ~VXEntity2DSceneType() override;

    bool IsA(uint32_t classCode) override;

    // Reads "<name>Ent", "<name>EntPos" and "<name>EntPriority" and appends a record to the list.
    static void ReadNamedElement(const std::string& name, VXEntityDefinition& definition,
                                 std::vector<VXSceneElement>& list);

    std::vector<VXSceneElement>& GetElements() { return elements; }
    VXSceneElement& GetCursor() { return *cursor; }
    VXEntity2DGUIElement* GetTooltipText() const { return tooltipText.get(); }
    VXColour GetTooltipBackground() const { return tooltipBackground; }
    int32_t GetTransitionType() const { return transitionType; }
    int32_t GetCursorIdleTimeout() const { return cursorIdleTimeout; }
    const VXEntityRef& GetMessageBoxRef() const { return messageBoxRef; }
    const VXEntityRef& GetInputBoxRef() const { return inputBoxRef; }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    std::vector<VXSceneElement> elements;   // sorted by priority once loaded
    std::unique_ptr<VXSceneElement> cursor; // always present; priority 1000; no entity without "CursorEnt"
    VXEntityRef tooltipTextRef;             // "ToolTipTextEnt"; none: no tooltips
    std::unique_ptr<VXEntity2DGUIElement> tooltipText;
    VXColour tooltipBackground = VXColour::FromRGBA(64, 96, 180, 255); // "ToolTipBGCol"
    int32_t transitionType = -1;                                       // "TransType"
    int32_t cursorIdleTimeout = 0;                                     // "CursorMoveTimeOut", ms
    VXEntityRef messageBoxRef{"VXMessageBox", "messagebox"};           // "MessageBoxEnt"
    VXEntityRef inputBoxRef{"VXInputBox", "inputbox"};                 // "InputBoxEnt"
};

// One tooltip on screen (or fading out); the owner is only compared, never used.
struct VXTooltip {
    const VXEntity2DGUIElement* owner = nullptr;
    VXRect rect;
    float alpha = 0.0f;       // 0..255
    float remainingMs = 0.0f; // shown fully above 255, fading below
    std::string text;
};

class VXEntity2DScene : public VXEntityBase {
public:
    explicit VXEntity2DScene(VXEntityBaseType* type);
    ~VXEntity2DScene() override;

    // The entity as a scene when its type answers 'SCNE'; else null.
    static VXEntity2DScene* FromEntity(VXEntityBase* entity);

    bool Update(float elapsedMs) override;
    bool Draw() override;

    virtual void DrawTop();
    virtual bool OnMouseUp(const VXPoint& point, int32_t button);
    virtual bool OnMouseMove(const VXPoint& point, int32_t button);
    virtual bool OnMouseDown(const VXPoint& point, int32_t button);
    virtual bool OnCommand(int32_t command);
    virtual bool OnKeyDown(int32_t key);
    virtual bool OnKeyUp(int32_t key);
    virtual bool SetCursorFrame(int32_t frame);
    virtual bool SetCursorVisible(bool show);
    // Takes the dialog; a null dialog is ignored.
    virtual void AddDialog(int32_t id, std::unique_ptr<VXEntityDialogBox> dialog, VXDialogCallback callback,
                           void* callbackData, bool modal);
    virtual bool OnDialogClose(VXEntityDialogBox* dialog);

    void CloseDialog(VXEntityDialogBox* dialog);
    void CloseAllDialogs(int32_t result);
    // Shows the text in a box whose top-left corner is asked at (x, y); see PlaceTooltip.
    void ShowTooltip(VXEntity2DGUIElement* element, int32_t x, int32_t y, const std::string& text);
    // A short message over everything for a moment, centred at the top of the screen in the tooltip's
    // font and colours: the answer to a key that changes something nothing else shows (the sound key).
    void ShowNotice(const std::string& text);
    // The tooltip box of the given size asked at a top-left corner: whole on the screen, and never over
    // the owner's rectangle while the screen has room above or below it.
    static VXRect PlaceTooltip(const VXPoint& asked, const VXPoint& size, const VXRect& owner,
                               const VXPoint& screenSize);
    void ShowMessageBox(const std::string& text, int32_t id, int32_t buttons,
                        VXDialogCallback callback = nullptr, void* callbackData = nullptr);
    void ShowTimedMessageBox(const std::string& text, float timeoutMs, int32_t id, int32_t buttons,
                             VXDialogCallback callback = nullptr, void* callbackData = nullptr);
    void ShowInputBox(const std::string& prompt, const std::string& text, int32_t maxLength, int32_t id,
                      VXDialogCallback callback = nullptr, void* callbackData = nullptr);

    // The default dialog callback: the scene's OnDialogClose.
    static bool DefaultDialogCallback(void* callbackData, VXEntityDialogBox* dialog);

    VXEntity2DSceneType* GetSceneType() const { return static_cast<VXEntity2DSceneType*>(type); }
    int32_t GetDialogCount() const { return dialogCount; }
    // Open dialogs in opening order; index 0 is the oldest.
    VXEntityDialogBox* GetDialog(int32_t index) const;
    bool IsModal() const { return modal; }
    bool IsSuspended() const { return suspended; }
    void SetSuspended(bool value) { suspended = value; }
    float GetCursorIdleTime() const { return cursorIdleTime; }
    VXPoint GetLastCursorPos() const { return {lastCursorX, lastCursorY}; }
    const VXTooltip* GetCurrentTooltip() const { return currentTooltip.get(); }
    const VXTooltip* GetPreviousTooltip() const { return previousTooltip.get(); }
    const VXTooltip* GetNotice() const { return notice.get(); }
    // The dialog hosting this scene, if any (a dialog scene sets it), so the scene can close its box.
    VXEntityDialogBox* GetOwningDialog() const { return owningDialog; }
    void SetOwningDialog(VXEntityDialogBox* dialog) { owningDialog = dialog; }

protected:
    // Offers an event to the dialogs as the six input handlers do.
    template <typename Offer> bool RouteToDialogs(Offer offer);
    void DrawElements(bool top);
    void AgeTooltip(std::unique_ptr<VXTooltip>& tooltip, float elapsedMs);
    void DrawTextBox(VXEntity2DGUIElement& textElement, const VXTooltip& box);
    std::unique_ptr<VXEntityDialogBox> CreateDialog(const VXEntityRef& reference, uint32_t classCode);
    void CentreAndAdd(std::unique_ptr<VXEntityDialogBox> box, int32_t id, VXDialogCallback callback,
                      void* callbackData);

    std::vector<std::unique_ptr<VXEntityDialogBox>> dialogs; // open, in opening order
    int32_t dialogCount = 0;
    std::vector<std::unique_ptr<VXEntityDialogBox>> closedDialogs; // deleted at the next Update
    bool modal = false;
    std::unique_ptr<VXTooltip> currentTooltip;
    std::unique_ptr<VXTooltip> previousTooltip; // aged and invalidated, never drawn
    std::unique_ptr<VXTooltip> notice;          // owner null; drawn over the tooltip
    int32_t lastCursorX = 0;
    int32_t lastCursorY = 0;
    float cursorIdleTime = 0.0f;
    bool suspended = false;
    VXEntityDialogBox* owningDialog = nullptr; // not owned
};
