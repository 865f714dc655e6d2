/*
 * Runs a property page that edits one layer of g_templateUnit at a time and passes the result on
 * to the selected unit. A layer switch writes the controls into the template, moves g_fillLayer
 * and then reads the controls back, so the global must name the old layer during the write and the
 * new one during the read. The fill pages are driven through a table of functions indexed by
 * m_visiblePage. A trial write of the visible fill page is kept as a probe, which lets a later
 * commit tell an edited page from an untouched one. Direct edits of kind, offset and width go to
 * the selected unit between a record call and an announce call.
 */
#include "pages/two_d_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/color_page.h"
#include "pages/fill_page_host.h"
#include "pages/moban_page.h"
#include "pages/control_colour.h"
#include "pages/random_page.h"
#include "pages/style_state.h"
#include "pages/texture_page.h"
#include "pages/var_page.h"
#include "platform/win/user.h"
#include "resources/two_d_page_ids.h"

namespace {

// The layer table: caption and range of the width (none for shadow).
struct LayerSpec {
    const char* caption;
    int minimum;
    int maximum;
};
// The row index is the layer number held in g_fillLayer. The null caption of the shadow row is not
// handed to SetText, because LayOutForLayer hides the width controls for that layer.
constexpr LayerSpec kLayerSpecs[C2DPage::kLayers] = {
    {"笔宽", 0, 32}, {"边宽", 1, 32}, {nullptr, 0, 0}, {"虚化", 0, 32}};
constexpr int kShadowLayer = 2;
constexpr int kBlurLayer = 3;

// The captions of the kind buttons by layer (kinds 4-6 only on the shadow layer).
constexpr const char* kKindCaptions[C2DPage::kLayers][C2DPage::kKinds] = {
    {"显示", "隐藏", "压边", "", "", ""},
    {"显示", "隐藏", "渐变", "", "", ""},
    {"无", "投影", "硬影", "渐隐", "复制", "轮廓"},
    {"无", "虚化", "半虚", "", "", ""},
};

// The fill pages' writes and loads, by showing order. A page that is not of its row's class
// (the placeholder the page table makes for a class it does not know) writes and loads nothing.
struct FillPageOps {
    // Either pointer may be null, so callers test it before the call.
    void (*commit)(CPropertyPage* page);
    void (*load)(CPropertyPage* page);
};
// The member function is a template argument, so each instance is a plain function whose address
// fits the table. The dynamic_cast also turns a null page into a no-op.
template <class Page, void (Page::*Commit)()>
void CommitAs(CPropertyPage* p) {
    if (auto* page = dynamic_cast<Page*>(p)) (page->*Commit)();
}
template <class Page, void (Page::*Load)()>
void LoadAs(CPropertyPage* p) {
    if (auto* page = dynamic_cast<Page*>(p)) (page->*Load)();
}
void CommitTexture(CPropertyPage* p) {
    if (auto* texture = dynamic_cast<CTexturePage*>(p)) texture->OnApply();
}
// The row index is the page number used by kFillKindIds, m_visiblePage and WM_SHOW_PAGE, so a new
// order here must be made there too.
const FillPageOps kFillPageOps[C2DPage::kFillPages] = {
    {CommitAs<CColorPage, &CColorPage::ApplyToLayer>, LoadAs<CColorPage, &CColorPage::LoadFromLayer>},
    {CommitAs<CMobanPage, &CMobanPage::ApplyToTemplate>, LoadAs<CMobanPage, &CMobanPage::LoadFromTemplate>},
    {CommitAs<CVarPage, &CVarPage::ApplySet>, LoadAs<CVarPage, &CVarPage::LoadSet>},
    {CommitTexture, nullptr},  // texture: no load
    {CommitAs<CRandomPage, &CRandomPage::ApplyToTemplate>, LoadAs<CRandomPage, &CRandomPage::LoadFromTemplate>},
};

// Places of the controls in the page, in pixels.
struct Place {
    UINT id;
    RECT rect;
};
// The rectangles hold left, top, right and bottom, and OnInitDialog turns them into sizes: {2, 2,
// 54, 22} becomes a control 52 wide and 20 high.
constexpr Place kLayout[] = {
    {IDC_LAYER_FACE, {2, 2, 54, 22}},        {IDC_LAYER_EDGE, {56, 2, 108, 22}},
    {IDC_LAYER_SHADOW, {110, 2, 162, 22}},   {IDC_LAYER_BLUR, {164, 2, 216, 22}},
    {IDC_KIND_1, {2, 26, 36, 46}},           {IDC_KIND_2, {38, 26, 72, 46}},
    {IDC_KIND_3, {74, 26, 108, 46}},         {IDC_KIND_4, {110, 26, 144, 46}},
    {IDC_KIND_5, {146, 26, 180, 46}},        {IDC_KIND_6, {182, 26, 216, 46}},
    {IDC_WIDTH_GROUP, {2, 50, 218, 96}},     {IDC_WIDTH_EDIT, {8, 66, 48, 86}},
    {IDC_WIDTH_BAR, {54, 68, 212, 84}},      {IDC_OFFSET_PAD, {2, 100, 142, 170}},
    {IDC_OFFSET_TEXT, {146, 126, 218, 142}}, {IDC_FILL_COLOUR, {2, 174, 44, 194}},
    {IDC_FILL_TILE, {45, 174, 87, 194}},     {IDC_FILL_SET, {88, 174, 130, 194}},
    {IDC_FILL_TEXTURE, {131, 174, 173, 194}}, {IDC_FILL_ALPHA, {174, 174, 216, 194}},
    {IDC_FILL_PAGE_HOST, {0, 198, 221, 545}},
};

// The picture of kind button `kind` (2..6) on a layer: kinds 2 and 3 have one per layer.
UINT KindPicture(int kind, int layer, bool pressed) {
    // The pictures of kinds 2 and 3 must have consecutive ids in layer order: layer 3 takes the
    // face id plus 3.
    if (kind == 2) return (pressed ? IDB_KIND2_PRESSED_FACE : IDB_KIND2_NORMAL_FACE) + UINT(layer);
    if (kind == 3) return (pressed ? IDB_KIND3_PRESSED_FACE : IDB_KIND3_NORMAL_FACE) + UINT(layer);
    // From kind 4 on, normal and pressed ids alternate. Kind 5 pressed is IDB_KIND4_NORMAL + 2 * 1
    // + 1, the fourth id of the run.
    return IDB_KIND4_NORMAL + UINT(2 * (kind - 4)) + (pressed ? 1 : 0);
}

// Gives null for an index outside the table and also when the slot itself holds null, so callers
// need only one test.
CTitleUnit* SelectedUnit() {
    if (g_selectedUnit < 0 || g_selectedUnit >= kUnitSlots) return nullptr;
    return g_unitTable[g_selectedUnit];
}

}  // namespace

const UINT C2DPage::kFillKindIds[kFillPages] = {IDC_FILL_COLOUR, IDC_FILL_TILE, IDC_FILL_SET, IDC_FILL_TEXTURE,
                                                IDC_FILL_ALPHA};
const UINT C2DPage::kLayerIds[kLayers] = {IDC_LAYER_FACE, IDC_LAYER_EDGE, IDC_LAYER_SHADOW, IDC_LAYER_BLUR};
const UINT C2DPage::kKindIds[kKinds] = {IDC_KIND_1, IDC_KIND_2, IDC_KIND_3, IDC_KIND_4, IDC_KIND_5, IDC_KIND_6};

IMPLEMENT_DYNCREATE(C2DPage, CPropertyPage)

BEGIN_MESSAGE_MAP(C2DPage, CPropertyPage)
    ON_COMMAND_RANGE(IDC_FILL_TILE, IDC_LAYER_BLUR, OnButtonCommand)
    ON_COMMAND_RANGE(IDC_KIND_1, IDC_KIND_6, OnKindCommand)
    ON_COMMAND(IDC_OFFSET_PAD, OnOffsetPadReleased)
    ON_COMMAND(IDC_FILL_PAGE_HOST, OnPageHostCommand)
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

C2DPage::C2DPage() : CPropertyPage(IDD_2D_PAGE) {}

// The window is destroyed while the object is still a C2DPage, so messages sent during destruction
// find its handlers and members alive. The host goes first and its pointer is cleared.
C2DPage::~C2DPage() {
    DeleteFillPageHost(m_host);
    m_host = nullptr;
    if (m_hWnd) DestroyWindow();
}

CPropertyPage* C2DPage::FillPage(int page) const { return FillPageOf(m_host, page); }

// Returns the address of the field so that callers can both read and write through it. The shadow
// layer has no width and gives null, as does a null unit.
int* C2DPage::WidthField(CTitleUnit* unit, int layer) {
    if (!unit) return nullptr;
    switch (layer) {
        case 0: return &unit->m_penWidth;
        case 1: return &unit->m_edgeWidth;
        case kBlurLayer: return &unit->m_blurAmount;
        default: return nullptr;
    }
}

// Points x and y into the unit, which must not be null. Only the blur layer has its own pair; with
// the face, edge or shadow layer current, the pad edits the shadow offset.
void C2DPage::SelectedOffsets(int*& x, int*& y, CTitleUnit* unit) const {
    if (g_fillLayer == kBlurLayer) x = &unit->m_blurOffsetX, y = &unit->m_blurOffsetY;
    else x = &unit->m_shadowX, y = &unit->m_shadowY;
}

int C2DPage::WidthMinimum() const {
    return g_fillLayer >= 0 && g_fillLayer < kLayers ? kLayerSpecs[g_fillLayer].minimum : 0;
}

BOOL C2DPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (const Place& p : kLayout)
        if (CWnd* w = GetDlgItem(p.id))
            w->MoveWindow(p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top, FALSE);
    // The members must be bound to their controls before OnLayerButton and the SetBitmaps and
    // SetCheck calls below use them.
    for (int i = 0; i < kFillPages; ++i) m_fillKindButtons[i].SubclassDlgItem(kFillKindIds[i], this);
    for (int i = 0; i < kKinds; ++i) m_kindButtons[i].SubclassDlgItem(kKindIds[i], this);
    for (int i = 0; i < kLayers; ++i) m_layerButtons[i].SubclassDlgItem(kLayerIds[i], this);
    m_widthEdit.SubclassDlgItem(IDC_WIDTH_EDIT, this);
    m_widthBar.SubclassDlgItem(IDC_WIDTH_BAR, this);
    m_widthCaption.SubclassDlgItem(IDC_WIDTH_GROUP, this);
    m_pad.Attach(IDC_OFFSET_PAD, this);

    // The host has to exist before OnLayerButton(0), which looks up the visible fill page through
    // it.
    m_host = CreateFillPageHost(this, IDC_FILL_PAGE_HOST, 0);
    m_visiblePage = 0;
    m_flags.SetFlags(uint32_t(-1));
    // With g_fillLayer already 0, OnLayerButton(0) skips the layout, which is done separately
    // below. If there is a template, the call writes the fresh controls into its layer 0, reads
    // them back and takes the first probe.
    g_fillLayer = 0;
    OnLayerButton(0);

    for (int i = 0; i < kLayers; ++i)
        m_layerButtons[i].SetBitmaps(IDB_LAYER_PRESSED, IDB_LAYER_NORMAL, IDB_LAYER_HOVER, CBmpButton::kToggleUp);
    for (int i = 0; i < kFillPages; ++i)
        m_fillKindButtons[i].SetBitmaps(IDB_FILL_KIND_PRESSED, IDB_FILL_KIND_NORMAL, IDB_FILL_KIND_HOVER,
                                        CBmpButton::kToggleUp);
    LayOutForLayer(0);
    m_kindButtons[0].SetCheck(true);
    m_layerButtons[0].SetCheck(true);
    m_fillKindButtons[0].SetCheck(true);
    m_widthCaption.ShowWindow(SW_SHOW);
    m_widthEdit.ShowWindow(SW_SHOW);
    m_widthBar.ShowWindow(SW_SHOW);
    m_widthCaption.SetText(kLayerSpecs[0].caption);
    m_widthBar.SetScrollRange(kLayerSpecs[0].minimum, kLayerSpecs[0].maximum);
    // Set a second time because the refresh inside OnLayerButton loads the template's word into
    // m_flags.
    m_flags.SetFlags(uint32_t(-1));
    return TRUE;
}

// Takes the layer as an argument because OnLayerButton calls it before g_fillLayer changes. The
// value indexes the tables unchecked and must be 0 to 3. SetBitmaps also sets the toggle state, so
// the present check of each button is passed back in to survive the change of picture.
void C2DPage::LayOutForLayer(int layer) {
    // kind 1 keeps one picture; kinds 2 and 3 have the layer's own
    m_kindButtons[0].SetBitmaps(IDB_KIND1_PRESSED, IDB_KIND1_NORMAL, IDB_KIND1_PRESSED,
                                m_kindButtons[0].GetCheck() ? CBmpButton::kToggleDown : CBmpButton::kToggleUp);
    for (int k = 2; k <= kKinds; ++k) {
        const UINT pressed = KindPicture(k, layer, true), normal = KindPicture(k, layer, false);
        m_kindButtons[k - 1].SetBitmaps(pressed, normal, pressed,
                                        m_kindButtons[k - 1].GetCheck() ? CBmpButton::kToggleDown : CBmpButton::kToggleUp);
    }
    for (int k = 0; k < kKinds; ++k) m_kindButtons[k].SetText(kKindCaptions[layer][k]);
    const bool shadow = layer == kShadowLayer;
    // Indices 3 to 5 are kinds 4 to 6, since kinds count from one.
    for (int k = 3; k < kKinds; ++k) m_kindButtons[k].ShowWindow(shadow ? SW_SHOW : SW_HIDE);
    if (shadow) {
        m_widthCaption.ShowWindow(SW_HIDE);
        m_widthEdit.ShowWindow(SW_HIDE);
        m_widthBar.ShowWindow(SW_HIDE);
        Invalidate(TRUE);
    } else {
        m_widthCaption.ShowWindow(SW_SHOW);
        m_widthEdit.ShowWindow(SW_SHOW);
        m_widthBar.ShowWindow(SW_SHOW);
        m_widthCaption.SetText(kLayerSpecs[layer].caption);
        // Only the range is set here; on a layer switch the position follows from
        // RefreshFromTemplate.
        m_widthBar.SetScrollRange(kLayerSpecs[layer].minimum, kLayerSpecs[layer].maximum);
    }
}

// One command range covers both rows of buttons, so the id is looked up in both tables. An id
// found in neither is ignored.
void C2DPage::OnButtonCommand(UINT id) {
    for (int i = 0; i < kFillPages; ++i)
        if (kFillKindIds[i] == id) return OnFillKindButton(i);
    for (int i = 0; i < kLayers; ++i)
        if (kLayerIds[i] == id) return OnLayerButton(i);
}

void C2DPage::OnKindCommand(UINT id) {
    for (int i = 0; i < kKinds; ++i)
        if (kKindIds[i] == id) return OnLayerKindButton(i + 1);
}

// Showing a page leaves the layer as it was. The new probe records what the page would write at
// this moment, so a page that was merely looked at does not count as edited.
void C2DPage::OnFillKindButton(int page) {
    if (page < 0 || page >= kFillPages) return;
    // Must run before m_visiblePage changes, or the old button would stay down.
    m_fillKindButtons[m_visiblePage].SetCheck(false);
    m_visiblePage = page;
    if (m_host) m_host->SendMessage(WM_SHOW_PAGE, WPARAM(page), 0);
    m_fillKindButtons[page].SetCheck(true);
    TakeFillProbe();
}

// Works for the current layer too, where it commits and reloads without a new layout.
void C2DPage::OnLayerButton(int layer) {
    if (layer < 0 || layer >= kLayers) return;
    if (g_fillLayer >= 0 && g_fillLayer < kLayers) m_layerButtons[g_fillLayer].SetCheck(false);
    // The commit comes first because it reads g_fillLayer and the width bar, which still belong to
    // the old layer. LayOutForLayer would change the bar's range under it.
    CommitToTemplate();
    if (layer != g_fillLayer) LayOutForLayer(layer);
    g_fillLayer = layer;
    RefreshFromTemplate(true);
    m_layerButtons[layer].SetCheck(true);
}

// The new kind goes into m_flags first. The template receives it from UpdateSelectedUnitEffects
// when a unit is selected, otherwise from the next CommitToTemplate.
void C2DPage::OnLayerKindButton(int kind) {
    if (kind < 1 || kind > kKinds) return;
    m_flags.SetLayerKind(g_fillLayer, kind);
    if (kind <= 5) {
        // No reload here: it would replace m_flags with the template's word and lose the kind just
        // chosen.
        RefreshFromTemplate(false);
    } else {
        // Kind 6 only moves the check mark; the pad and the width bar keep what they show.
        for (int k = 0; k < 5; ++k) m_kindButtons[k].SetCheck(false);
        m_kindButtons[kind - 1].SetCheck(true);
    }
    UpdateSelectedUnitEffects();
}

void C2DPage::OnOffsetPadReleased() { UpdateSelectedUnitEffects(); }

void C2DPage::OnPageHostCommand() { NotifyPanel(); }

void C2DPage::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // A null bar is taken to mean the width bar.
    if (bar && bar->m_hWnd != m_widthBar.m_hWnd) return;
    int low = 0, high = 0;
    m_widthBar.GetScrollRange(&low, &high);
    int at = m_widthBar.GetScrollPos();
    switch (code) {
        case SB_LINELEFT: at -= 1; break;
        case SB_LINERIGHT: at += 1; break;
        case SB_PAGELEFT: at -= 8; break;
        case SB_PAGERIGHT: at += 8; break;
        case SB_THUMBTRACK: at = int(pos); break;
        case SB_LEFT: at = low; break;
        case SB_RIGHT: at = std::max(high, low); break;
        case SB_ENDSCROLL:
            // The value is committed only when the scroll gesture ends, so a whole drag makes one
            // edit of the unit. CommitToTemplate must come first, because
            // UpdateSelectedUnitEffects copies the widths from the template and not from the bar.
            CommitToTemplate();
            UpdateSelectedUnitEffects();
            return;
        default: return;  // the thumb's final position among them
    }
    // The inner max keeps the bounds in order, which std::clamp requires. On the edge layer a page
    // step left from 4 gives -4 and is raised to 1.
    ShowWidthValue(std::clamp(at, low, std::max(low, high)));
}

// The bar holds the value that CommitToTemplate reads back; the edit field only displays it.
void C2DPage::ShowWidthValue(int value) {
    m_widthBar.SetScrollPos(value);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    m_widthEdit.SetWindowText(text);
}

// SendMessage returns only after the parent has handled the command, so the parent may call back
// into this page meanwhile.
void C2DPage::NotifyPanel() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDD_2D_PAGE, reinterpret_cast<LPARAM>(m_hWnd));
}

void C2DPage::CommitVisibleFill() {
    CPropertyPage* page = FillPage(m_visiblePage);
    if (page && kFillPageOps[m_visiblePage].commit) kFillPageOps[m_visiblePage].commit(page);
}

// Lets the page write into the real layer, copies the result to m_probe and puts the old contents
// back. m_hasProbe is cleared first so that an early return leaves no stale probe in force.
void C2DPage::TakeFillProbe() {
    m_hasProbe = false;
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer >= kLayers) return;
    FillLayer& layer = g_templateUnit->m_fill[g_fillLayer];
    const FillLayer kept = layer;
    CommitVisibleFill();
    m_probe = layer;
    layer = kept;
    m_hasProbe = true;
    m_probePage = m_visiblePage;
    m_probeLayer = g_fillLayer;
}

void C2DPage::CommitToTemplate() {
    CTitleUnit* t = g_templateUnit;
    if (!t || g_fillLayer < 0 || g_fillLayer >= kLayers) return;
    // (1) the visible fill page, when it changed since it was loaded or shown for this layer
    FillLayer& layer = t->m_fill[g_fillLayer];
    const FillLayer kept = layer;
    // The page writes first and is judged afterwards. If the bytes equal the probe of the same
    // page and layer, the page was not edited and the kept layer returns. With a gradient under
    // the colour page, the probe holds the solid colour; an untouched page writes it again and the
    // gradient is restored.
    CommitVisibleFill();
    if (m_hasProbe && m_probePage == m_visiblePage && m_probeLayer == g_fillLayer &&
        !std::memcmp(&layer, &m_probe, sizeof layer))
        layer = kept;
    // (2)-(4) the word, the offset and the width
    t->m_effectFlags = m_flags.m_word;
    int *x, *y;
    SelectedOffsets(x, y, t);
    *x = m_pad.X();
    *y = m_pad.Y();
    if (int* width = WidthField(t, g_fillLayer)) *width = m_widthBar.GetScrollPos();
}

// With reload, the fill page and the effect word are read from the template. Without it, m_flags
// is kept and only the buttons, the pad and the width are refreshed.
void C2DPage::RefreshFromTemplate(bool reload) {
    CTitleUnit* t = g_templateUnit;
    if (!t || g_fillLayer < 0 || g_fillLayer >= kLayers) return;
    if (reload) {
        CPropertyPage* page = FillPage(m_visiblePage);
        if (page && kFillPageOps[m_visiblePage].load) kFillPageOps[m_visiblePage].load(page);
        m_flags.SetFlags(t->m_effectFlags);
        // Must follow the load, or the probe would record the page's previous contents.
        TakeFillProbe();
    }
    const int kind = m_flags.m_kinds[g_fillLayer];
    for (int k = 0; k < kKinds; ++k) m_kindButtons[k].SetCheck(k + 1 == kind);
    int *x, *y;
    SelectedOffsets(x, y, t);
    m_pad.SetOffset(*x, *y);
    if (int* width = WidthField(t, g_fillLayer)) ShowWidthValue(*width);
}

// Copies the word, the current layer's offset and all three widths to the selected unit.
void C2DPage::UpdateSelectedUnitEffects() {
    CTitleUnit* unit = SelectedUnit();
    CTitleUnit* t = g_templateUnit;
    if (!unit || !t) return;
    // The index is kept because the parent runs code during NotifyPanel; record and announce must
    // name the same unit.
    const int index = g_selectedUnit;
    RecordPageEdit(index);
    // Stays set across NotifyPanel, so an ApplyToSelectedUnit called by the parent does not open a
    // second step.
    m_inSelectedEdit = true;
    unit->m_effectFlags = m_flags.m_word;
    int *x, *y;
    SelectedOffsets(x, y, unit);
    *x = m_pad.X();
    *y = m_pad.Y();
    unit->m_penWidth = t->m_penWidth;
    unit->m_edgeWidth = t->m_edgeWidth;
    unit->m_blurAmount = t->m_blurAmount;
    NotifyPanel();
    t->m_effectFlags = m_flags.m_word;
    SelectedOffsets(x, y, t);
    *x = m_pad.X();
    *y = m_pad.Y();
    m_inSelectedEdit = false;
    AnnouncePageEdit(index);
}

void C2DPage::ApplyToSelectedUnit() {
    CTitleUnit* unit = SelectedUnit();
    CTitleUnit* t = g_templateUnit;
    if (!unit || !t) return;
    const int index = g_selectedUnit;
    const bool ownStep = !m_inSelectedEdit;
    // The record comes before the first change to the unit.
    if (ownStep) RecordPageEdit(index);
    CommitToTemplate();
    // Copies the fills of all layers, not just the one being edited.
    std::memcpy(unit->m_fill, t->m_fill, sizeof unit->m_fill);
    unit->m_effectFlags = t->m_effectFlags;
    unit->m_shadowX = t->m_shadowX;
    unit->m_shadowY = t->m_shadowY;
    unit->m_blurOffsetX = t->m_blurOffsetX;
    unit->m_blurOffsetY = t->m_blurOffsetY;
    if (ownStep) AnnouncePageEdit(index);
}

// Works in the reverse direction and commits nothing beforehand, so control values not yet written
// to the template are replaced by the unit's.
void C2DPage::LoadFromSelectedUnit() {
    CTitleUnit* unit = SelectedUnit();
    CTitleUnit* t = g_templateUnit;
    if (!unit || !t) return;
    std::memcpy(t->m_fill, unit->m_fill, sizeof t->m_fill);
    t->m_effectFlags = unit->m_effectFlags;
    t->m_shadowX = unit->m_shadowX;
    t->m_shadowY = unit->m_shadowY;
    t->m_blurOffsetX = unit->m_blurOffsetX;
    t->m_blurOffsetY = unit->m_blurOffsetY;
    RefreshFromTemplate(true);
}

void C2DPage::BeginModalState() { EnableWindow(FALSE); }

void C2DPage::EndModalState() { EnableWindow(TRUE); }

HBRUSH C2DPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
