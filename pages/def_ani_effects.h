// The four effect pages of the bottom strip: page curl CDefAni2 (play mode 200, template 5161,
// strip page 9), bend and sphere turn CDefAni3 (201, 5162, page 10), trajectory CDefAni5 (202,
// 5164, page 11) and wave CDefAni4 (203, 5163, page 12).
//
// Each page keeps its settings in its members; nothing reaches a unit until exit (退出) or
// until the main frame asks the page to apply them. SaveToUnit writes the settings into the
// target unit (the selected unit, else the current-style unit) as the effect parameters P0..P5
// and the play mode, clears the unit's effect file and lets the units of the current screen
// play individually (wipe-in -1); LoadFromUnit shows the target's settings and remembers what
// it held. Positions among buttons (direction, pose, motion) are 1-based on the page and
// 0-based in the unit, except the page curl's pose, which is 0-based on both.
//
// Exit goes back to strip page 0 on a title screen, records an undo step of the selected unit
// (none for the current-style unit), saves, and tells the frame that the model changed.
#pragma once

#include <cstdint>

#include "platform/afx/controls.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CTitleUnit;

class CAniEffectPage : public CPropertyPage {
public:
    ~CAniEffectPage() override;

    // The unit the pages write and read: the selected unit, else the current-style unit
    // (null when neither exists).
    static CTitleUnit* TargetUnit();

    virtual void SaveToUnit() = 0;
    virtual void LoadFromUnit() = 0;

    int PlayMode() const { return m_playMode; }
    // What the last LoadFromUnit found: the six parameters, play mode, first byte of the
    // effect file and the current screen's wipe-in.
    const int32_t* LoadedParams() const { return m_loadedParams; }
    bool HasLoaded() const { return m_loaded; }

protected:
    CAniEffectPage(UINT templateId, UINT backgroundId, int playMode);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // Writes the parameters [first, first + count) and the play mode into the unit, clears its
    // effect file and sets the current screen's wipe-in to -1.
    void Store(CTitleUnit& unit, const int32_t* params, int first, int count);
    void Remember(const CTitleUnit& unit);
    // Checks button `chosen` of the group and unchecks the rest; an index outside the group
    // leaves every button up.
    static void CheckGroup(CBmpButton* buttons, int count, int chosen);
    // Gives each button the choice pictures as an up toggle.
    static void SetChoiceBitmaps(CBmpButton* buttons, int count);
    void SetChoiceBitmaps(CBmpButton& button) { SetChoiceBitmaps(&button, 1); }
    // Data exchange to the controls without the edits' change notices answering it.
    void ShowFields();
    // A scroll bar of the page's range [min, max] at value (the thumb at the nearer end when
    // the value lies outside).
    void SetBar(UINT id, int min, int max, int value);
    void MoveThumb(UINT id, int value);
    // A label static showing bitmap `bitmapId` with the caption written over it.
    void MakeLabel(UINT staticId, UINT bitmapId, const char* caption, CBitmap& picture);

    afx_msg void OnExit();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

    bool m_exchanging = false;  // the page itself is filling its edits

private:
    UINT m_backgroundId;
    int m_playMode;
    CBmpButton m_exit;
    CBmpButton m_previewButton;
    CBmpButton m_cancelButton;
    bool m_loaded = false;
    int32_t m_loadedParams[6] = {};
    int32_t m_loadedMode = 0;
    char m_loadedEffectByte = 0;
    int32_t m_loadedWipeIn = 0;
};

// Page curl: kind 卷页 / 翻页, pose, direction, transparent or coloured back and its colour,
// roll length 1..999.
class CDefAni2 : public CAniEffectPage {
    DECLARE_DYNCREATE(CDefAni2)

public:
    static constexpr int kMinLength = 1;
    static constexpr int kMaxLength = 999;

    CDefAni2();
    void SaveToUnit() override;
    void LoadFromUnit() override;

    int m_kind = 0;       // 0 卷页, 1 翻页
    int m_pose = 0;       // 0 展开, 1 收回, 2 展收
    int m_direction = 1;  // 1..8, clockwise from the right
    int m_back = 0;       // 0 透明底, 1 彩色底
    COLORREF m_backColour = 0x2020FF;
    int m_rollLength = 200;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnKind(UINT id);
    afx_msg void OnPose(UINT id);
    afx_msg void OnDirection(UINT id);
    afx_msg void OnBack(UINT id);
    afx_msg void OnColour();
    afx_msg void OnLengthChange();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void ShowBack();
    CBmpButton m_kinds[2];
    CBmpButton m_poses[3];
    CBmpButton m_directions[8];
    CBmpButton m_backs[2];
};

// A page with the motion buttons, eight arrows and a still button (motion 1..9, 9 still),
// and the 平起 switch; the page names its own still and switch buttons.
class CMotionEffectPage : public CAniEffectPage {
public:
    int m_motion = 1;
    int m_level = 1;

protected:
    CMotionEffectPage(UINT templateId, UINT backgroundId, int playMode, UINT stillId, UINT levelId);
    // Attaches the buttons and shows the first values: motion 1, 平起 on.
    void InitMotion();
    // Motion P2 + 1 and 平起 P3 != 0 of the unit's parameters.
    void LoadMotion(const int32_t* params);
    afx_msg void OnMotion(UINT id);
    afx_msg void OnLevel();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_stillId;
    UINT m_levelId;
    CBmpButton m_motions[9];  // the eight arrows, then the still button
    CBmpButton m_levelButton;
};

// Bend (poses 1..3) and sphere turn (4..6).
class CDefAni3 : public CMotionEffectPage {
    DECLARE_DYNCREATE(CDefAni3)

public:
    CDefAni3();
    void SaveToUnit() override;
    void LoadFromUnit() override;

    int m_pose = 1;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPose(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CBmpButton m_poses[6];
};

// Wave: pose 1..3, phase 0..360, amplitude and period. The
// edits take any integer; SaveToUnit puts an amplitude outside 1..576 or a period outside
// 1..20 back to a value from the target's box.
class CDefAni4 : public CMotionEffectPage {
    DECLARE_DYNCREATE(CDefAni4)

public:
    static constexpr int kMaxAmplitude = 576;
    static constexpr int kMaxPeriod = 20;

    CDefAni4();
    void SaveToUnit() override;
    void LoadFromUnit() override;

    int m_pose = 1;
    int m_phase = 90;
    int m_amplitude = 20;
    int m_period = 3;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPose(UINT id);
    afx_msg void OnEditChange();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    // Without a selected unit the current-style unit takes the box the wave is measured on.
    static void FixTemplateBox();
    int* MemberOfBar(UINT id);
    CBmpButton m_poses[3];
    CBitmap m_labels[3];
};

// Trajectory: no settings of its own; it writes back what the last load found, with the
// motion P2 of that load (0 before any).
class CDefAni5 : public CAniEffectPage {
    DECLARE_DYNCREATE(CDefAni5)

public:
    CDefAni5();
    void SaveToUnit() override;
    void LoadFromUnit() override;

    int32_t m_p0 = 0;
    int32_t m_p1 = 0;
    int32_t m_p2 = 0;
    int32_t m_p3 = 0;

protected:
    BOOL OnInitDialog() override;

private:
    CBitmap m_labels[3];
};

// The effect page of a play mode among the pages that `host` holds (200 CDefAni2, 201
// CDefAni3, 202 CDefAni5, 203 CDefAni4), null when it holds none.
CAniEffectPage* FindEffectPage(CWnd* host, int playMode);
