#pragma once
// A movable box with a frame, an optional title and an optional time-out, kept in a scene's dialog list.
// Base of the message box, the input box and the dialog scene. A box finishes by Close(result), which asks
// its scene to close it; the scene deletes it at its next update.

#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "gui/element.h"
#include "gui/scene.h"

class VXEntityDialogFrame;

class VXEntityDialogBox;

class VXEntityDialogBoxType : public VXEntityTypeOf<VXEntityDialogBox, VXEntity2DGUIElementType> {
public:
    explicit VXEntityDialogBoxType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;

    const VXEntityRef& GetFrameRef() const { return frameRef; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    const std::string& GetTitle() const { return title; }
    float GetTimeOut() const { return timeOut; }

protected:
    VXEntityRef frameRef; // "FrameEnt"; must answer 'DFRM'; none: no frame
    int32_t width = 64;   // "Width"
    int32_t height = 64;  // "Height"
    std::string title;    // "Title"
    float timeOut = 0.0f; // "TimeOut", ms; above 0 the box closes itself
};

class VXEntityDialogBox : public VXEntity2DGUIElement {
public:
    // Dialog property ids. The message box and the input box answer their own ids so a scene can raise
    // them without knowing their classes.
    static constexpr int32_t kPropertyResult = 2561;         // int, get/set
    static constexpr int32_t kPropertyDialogId = 2562;       // int, get
    static constexpr int32_t kPropertyTimeOut = 2563;        // float ms, set: SetTimeOut
    static constexpr int32_t kPropertyMessageText = 2564;    // message box string, set: SetText
    static constexpr int32_t kPropertyMessageButtons = 2565; // message box int flags, set: SetButtons
    static constexpr int32_t kPropertyInstructions = 2566;   // input box string, set: SetInstructions
    static constexpr int32_t kPropertyInputMaxLength = 2567; // input box int, set: the stored maxLength
    static constexpr int32_t kPropertyInput = 2568;          // input box string, set: SetInput(maxLength,
                                                             // text); get: the field's content
    static constexpr int32_t kTimeOutResult = 99;

    explicit VXEntityDialogBox(VXEntityBaseType* type);
    ~VXEntityDialogBox() override;

    bool SetInt(int32_t id, int32_t value) override;
    bool SetFloat(int32_t id, float value) override;
    bool GetInt(int32_t id, int32_t* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    void SetPos(const VXPoint& point) override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    void SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void Invalidate() override;

    virtual bool OnMouseUp(const VXPoint& point, int32_t button);
    virtual bool OnMouseMove(const VXPoint& point, int32_t button);
    virtual bool OnMouseDown(const VXPoint& point, int32_t button);
    virtual bool OnCommand(int32_t command);
    virtual bool OnKeyDown(int32_t key);
    virtual bool OnKeyUp(int32_t key);

    void Close(int32_t newResult);
    void SetTimeOut(float ms);
    // The shared current cursor position all dialogs follow.
    static VXPoint CursorPosition();

    // Called by the frame: a press on the title bar starts a drag, a release ends it.
    void StartDrag(const VXPoint& offset);
    void StopDrag() { dragging = false; }
    bool IsDragging() const { return dragging; }

    // Set by the scene's AddDialog.
    void Attach(VXEntity2DScene* scene, int32_t id, VXDialogCallback newCallback, void* newCallbackData);
    VXEntity2DScene* GetParentScene() const { return parentScene; }
    int32_t GetDialogId() const { return dialogId; }
    int32_t GetResult() const { return result; }
    void SetResult(int32_t value) { result = value; }
    VXDialogCallback GetCallback() const { return callback; }
    void* GetCallbackData() const { return callbackData; }
    bool IsTiming() const { return timing; }
    float GetTimeLeft() const { return timeLeft; }

    VXEntityDialogFrame* GetFrame() const { return frame.get(); }
    // Without a frame the origin and the chrome count as 0.
    VXPoint GetClientOrigin() const;
    int32_t GetHorizontalChrome() const;
    int32_t GetVerticalChrome() const;
    VXEntityDialogBoxType* GetDialogType() const { return static_cast<VXEntityDialogBoxType*>(type); }

protected:
    bool IsStrictlyInside(const VXPoint& point) const;
    // Any key or release stops a running time-out and shows the plain title again.
    void StopTimeOut();
    void ShowTitle(const std::string& text);

    VXEntity2DScene* parentScene = nullptr; // not owned; set by AddDialog
    std::unique_ptr<VXEntityDialogFrame> frame;
    bool dragging = false;
    VXPoint dragOffset; // cursor minus box position when the drag began
    int32_t result = 0;
    int32_t dialogId = 0;
    float timeLeft = 0.0f;
    bool timing = false;
    VXDialogCallback callback = nullptr;
    void* callbackData = nullptr; // not owned
};
