// C2DPage: the style page of the attribute panel (template 5152). It edits the face, edge,
// shadow and blur layers of the current-style unit g_templateUnit: each layer's fill through
// five fill pages in a page host (colour, template tile, colour set, texture, alpha pattern),
// its kind in the effect-flag word, a width and an x/y offset on the pad. g_fillLayer names
// the layer every fill page edits. The selected unit gets the word, the offset and the widths
// at once and everything through the frame's apply command; both edits are recorded for undo
// as one step and announced to the frame.
//
// A fill page is committed into its layer only when what it would write changed since it was
// loaded or shown for that layer, so a layer the visible page cannot show (a gradient under
// the colour page) survives a layer switch.
#pragma once

#include "model/fill_layer.h"
#include "pages/offset_pad.h"
#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "render/glyph_effects.h"
#include "widgets/bmp_button.h"
#include "widgets/label_static.h"

class C2DPage : public CPropertyPage {
    DECLARE_DYNCREATE(C2DPage)

public:
    static constexpr int kFillPages = 5;
    static constexpr int kLayers = 4;
    static constexpr int kKinds = 6;
    static const UINT kFillKindIds[kFillPages];
    static const UINT kLayerIds[kLayers];
    static const UINT kKindIds[kKinds];

    C2DPage();
    ~C2DPage() override;

    BOOL OnInitDialog() override;

    void OnFillKindButton(int page);
    void OnLayerButton(int layer);
    void OnLayerKindButton(int kind);
    void CommitToTemplate();
    void RefreshFromTemplate(bool reload);
    void UpdateSelectedUnitEffects();
    void ApplyToSelectedUnit();
    void LoadFromSelectedUnit();
    void ShowWidthValue(int value);
    void NotifyPanel();
    virtual void BeginModalState();
    virtual void EndModalState();

    int VisiblePage() const { return m_visiblePage; }
    const CEffectFlags& Flags() const { return m_flags; }
    COffsetPad& Pad() { return m_pad; }
    CBmpButton& LayerButton(int layer) { return m_layerButtons[layer]; }
    CBmpButton& KindButton(int kind) { return m_kindButtons[kind - 1]; }
    CBmpButton& FillKindButton(int page) { return m_fillKindButtons[page]; }
    CScrollBar& WidthBar() { return m_widthBar; }
    CLabelStatic& WidthCaption() { return m_widthCaption; }
    CPropertyPage* FillPage(int page) const;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnButtonCommand(UINT id);
    afx_msg void OnKindCommand(UINT id);
    afx_msg void OnOffsetPadReleased();
    afx_msg void OnPageHostCommand();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void LayOutForLayer(int layer);
    // The visible page's write into layer g_fillLayer, and what it would write.
    void CommitVisibleFill();
    void TakeFillProbe();
    void SelectedOffsets(int*& x, int*& y, class CTitleUnit* unit) const;
    static int* WidthField(class CTitleUnit* unit, int layer);
    int WidthMinimum() const;

    CWnd* m_host = nullptr;
    CBmpButton m_fillKindButtons[kFillPages];
    CBmpButton m_kindButtons[kKinds];
    CBmpButton m_layerButtons[kLayers];
    CEdit m_widthEdit;
    CScrollBar m_widthBar;
    CLabelStatic m_widthCaption;
    COffsetPad m_pad;
    CEffectFlags m_flags;
    int m_visiblePage = 0;
    // What the visible page would write into its layer, taken when it was loaded or shown.
    FillLayer m_probe{};
    bool m_hasProbe = false;
    int m_probePage = -1;
    int m_probeLayer = -1;
    bool m_inSelectedEdit = false;  // an apply inside a direct edit records no step of its own
};
