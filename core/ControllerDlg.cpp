/*
 * Implements the main window. It builds its controls and menu from static templates, owns the
 * fifteen-tab page set with one page object per page kind, and mirrors g_programs[0] in the EQ
 * mode radios, the six Muting buttons, both status boxes and the menu states. A page is switched
 * by HidePage on g_currentPage followed by ShowPage on the new index, which stores that index.
 * Edits made in the window change g_programs[0] directly and, while g_connectedId is non-zero,
 * send one set-parameter command per changed value through the device link. Timers and level data
 * from the link come in through OnTimer and the link hooks, which update the meter and the lamps
 * of the page shown. It also reads and writes program files and builds the program payload.
 */
#include "core/ControllerDlg.h"

#include "core/AboutDlg.h"
#include "core/CautionDlg.h"
#include "core/ControllerApp.h"
#include "core/kvd/ParamCodes.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramFile.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "platform/FileDialogs.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QAbstractButton>
#include <QFile>
#include <QProxyStyle>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace platform;

// Holds -1 until the first ShowPage. ShowPage and HidePage build or destroy nothing for -1 or any
// index outside 0 to 14.
int g_currentPage = -1;
// Set by LayoutMainWindow to the tab control's area below the tab row, inset 2 pixels at the sides
// and bottom.
QRect g_pageRect;
CControllerDlg* g_pPageOwner = nullptr;
CControllerDlg* g_pMainDlg = nullptr;
// ShowProgramStatus puts this buffer, not its full text, into the box, so the program status is
// cut at 511 characters.
char g_programStatusText[512] = {};
// UpdateStatusDisplay keeps a copy of the device status here, cut at 383 characters, while the box
// itself gets the whole text.
char g_scratch[384] = {};

namespace {

constexpr char MainTitle[] = "KVD-A480 Controller";

// Control ids of template 102.
enum : int {
    IdcTab = 1201,
    IdcGeqRadio = 1202,
    IdcPeqCompRadio = 1203,
    IdcMuting1 = 1204,  // ... 1209
    IdcDeviceStatus = 1210,
    IdcProgramStatus = 1212,
    IdcMeterPlaceholder = 1388,
    IdcAllMuting = 1397,
    IdcLevelMeter = 1403,
    IdcMutingLine1 = 1411,  // ... 1416, under each Muting button
    IdcAllMutingLine = 1417,
    IdcMutingCaption = 1418,
    IdcMutingRowLine = 1424,
    IdcEqModeGroup = 1425,
};

constexpr int IconSounding = 455;
constexpr int IconMuted = 521;
constexpr int IconProgram = 128;
constexpr int TabImagesGeqBitmap = 381;
constexpr int TabImagesPeqBitmap = 382;
// LoadTabImages cuts the tab bitmaps into images of this width. The 11 images cover the tabs that
// have no text, 1 to 5 and 7 to 12.
constexpr int TabImageWidth = 28;
constexpr int TabImageCount = 11;

// Windows RECT right edge (one past the last pixel).
int RightOf(const QRect& r) { return r.x() + r.width(); }

// Up to n characters of a fixed-width text field, stopping at a NUL.
std::string FieldText(const char* field, std::size_t n)
{
    // memchr keeps the search within n bytes, so a field filled to its full width without a NUL
    // gives all n characters. Example: "AB\0C" with n = 4 gives "AB".
    const void* nul = std::memchr(field, 0, n);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : n;
    return std::string(field, len);
}

// Fifteen tabs share the width of the tab control: the tabs get the narrow
// side margins of the layout's design instead of the style's wide ones.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only the horizontal tab padding is changed; every other metric comes from the base
        // style.
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

void CopyBounded(char* to, std::size_t capacity, const std::string& text)
{
    // Copies at most capacity - 1 characters and always ends with a NUL, so capacity must not be
    // 0. Text that is too long is cut, not refused. Example: capacity 4 and "ABCDE" give "ABC".
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

} // namespace

// ---------------------------------------------------------------- resources

const DialogTemplate& CControllerDlg::MainWindowTemplate()
{
    // LayoutMainWindow moves the Muting row, its lines, the caption and the EQ Mode group again in
    // pixels to line up with the tabs, so their positions here hold only until layout.
    static const DialogTemplate tpl{
        102, MainTitle, 472, 310, "Arial", 8,
        {
            {-1, ControlKind::EtchedHorz, nullptr, 0, 0, 472, 1},
            {IdcEqModeGroup, ControlKind::GroupBox, "EQ Mode", 34, 1, 130, 22},
            {IdcGeqRadio, ControlKind::RadioButton, "GEQ", 44, 12, 30, 10, StGroup},
            {IdcPeqCompRadio, ControlKind::RadioButton, "PEQ+Comp.", 98, 12, 56, 10},
            {IdcMutingCaption, ControlKind::Text, "Output Muting", 262, 2, 48, 8, StCenter},
            {IdcMutingRowLine, ControlKind::EtchedHorz, nullptr, 190, 6, 250, 1},
            {IdcMuting1 + 0, ControlKind::CheckBox, "Muting", 190, 12, 26, 12, StPushLike | StIcon | StGroup,
             IconSounding},
            {IdcMuting1 + 1, ControlKind::CheckBox, "Muting", 216, 12, 26, 12, StPushLike | StIcon, IconSounding},
            {IdcMuting1 + 2, ControlKind::CheckBox, "Muting", 242, 12, 26, 12, StPushLike | StIcon, IconSounding},
            {IdcMuting1 + 3, ControlKind::CheckBox, "Muting", 268, 12, 26, 12, StPushLike | StIcon, IconSounding},
            {IdcMuting1 + 4, ControlKind::CheckBox, "Muting", 294, 12, 26, 12, StPushLike | StIcon, IconSounding},
            {IdcMuting1 + 5, ControlKind::CheckBox, "Muting", 320, 12, 26, 12, StPushLike | StIcon, IconSounding},
            {IdcAllMuting, ControlKind::PushButton, "All Muting", 362, 12, 44, 12},
            {IdcMutingLine1 + 0, ControlKind::EtchedVert, nullptr, 202, 24, 1, 7},
            {IdcMutingLine1 + 1, ControlKind::EtchedVert, nullptr, 228, 24, 1, 7},
            {IdcMutingLine1 + 2, ControlKind::EtchedVert, nullptr, 254, 24, 1, 7},
            {IdcMutingLine1 + 3, ControlKind::EtchedVert, nullptr, 280, 24, 1, 7},
            {IdcMutingLine1 + 4, ControlKind::EtchedVert, nullptr, 306, 24, 1, 7},
            {IdcMutingLine1 + 5, ControlKind::EtchedVert, nullptr, 332, 24, 1, 7},
            {IdcAllMutingLine, ControlKind::EtchedHorz, nullptr, 348, 17, 10, 1},
            // The tab control is 24 units taller than the old layout's: with
            // the fixed base units its page area must hold the pages' pixel
            // layouts (about 694 x 306), which the old one cut off.
            {IdcTab, ControlKind::Tab, nullptr, 2, 33, 468, 209, StGroup},
            {IdcDeviceStatus, ControlKind::Edit, nullptr, 2, 244, 125, 65, StMultiLine | StReadOnly | StVScroll},
            {IdcProgramStatus, ControlKind::Edit, nullptr, 129, 244, 134, 65,
             StMultiLine | StReadOnly | StVScroll},
            {IdcMeterPlaceholder, ControlKind::Text, nullptr, 265, 244, 201, 62},
            {IdcLevelMeter, ControlKind::Picture, nullptr, 265, 244, 205, 65},
            {IdOk, ControlKind::PushButton, "OK", 400, 2, 30, 10, StDefault | StHidden},
            {IdCancel, ControlKind::PushButton, "Cancel", 434, 2, 30, 10, StHidden},
        },
        DsMinimizeBox};
    return tpl;
}

const std::vector<MenuItemTemplate>& CControllerDlg::MainMenuTemplate()
{
    // A separator is an item with id 0 and no text, and a popup has id 0 plus children. The static
    // vector is built on the first call only.
    auto item = [](int id, const char* text, unsigned flags = 0) { return MenuItemTemplate{id, text, {}, flags}; };
    auto popup = [](const char* text, std::vector<MenuItemTemplate> items) {
        return MenuItemTemplate{0, text, std::move(items), 0};
    };
    const MenuItemTemplate separator{0, nullptr, {}, 0};
    static const std::vector<MenuItemTemplate> menu{
        popup("&File",
              {
                  item(MenuFileNew, "New"),
                  item(MenuFileOpen, "Open..."),
                  item(MenuFileSaveAs, "Save as..."),
                  separator,
                  item(MenuAppExit, "Exit"),
              }),
        popup("&Edit",
              {
                  item(MenuProgramName, "Name..."),
                  item(MenuProgramInformation, "Information..."),
                  separator,
                  item(MenuGeqFlat, "GEQ Flat..."),
                  item(MenuGeqLinkOn, "GEQ Link On..."),
                  item(MenuGeqLinkOff, "GEQ Link Off..."),
                  separator,
                  item(MenuPeqFlatInput, "PEQ Flat..."),
                  item(MenuPeqLinkOn, "PEQ Link On..."),
                  item(MenuPeqLinkOff, "PEQ Link Off..."),
                  separator,
                  popup("OutputCh",
                        {
                            item(MenuOutputLinkCh, "LinkCh..."),
                            item(MenuPeqFlatOutput, "PEQ Flat..."),
                        }),
              }),
        popup("&Program",
              {
                  item(MenuProgramStore, "Store..."),
                  item(MenuProgramList, "List..."),
              }),
        popup("&Connect",
              {
                  item(MenuConnect, "Connect..."),
                  item(MenuDisconnect, "Disconnect..."),
                  item(MenuDeviceInformation, "Information..."),
                  item(MenuPanelLock, "Panel Lock..."),
              }),
        popup("&Option",
              {
                  popup("Level Meter",
                        {
                            item(MenuLevelMeterFine, "Fine", MfRadio),
                            item(MenuLevelMeterCoarse, "Coarse", MfRadio),
                        }),
                  separator,
                  popup("Unit of Delay",
                        {
                            item(MenuDelayUnitMeters, "meters", MfRadio),
                            item(MenuDelayUnitFeet, "feet/inches", MfRadio),
                        }),
              }),
        popup("&Help",
              {
                  item(MenuAppAbout, "About..."),
              }),
    };
    return menu;
}

// ---------------------------------------------------------------- life cycle

CControllerDlg::CControllerDlg(QWidget* parent)
    : Dialog(MainWindowTemplate(), parent), DeviceLink(Variant::Controller)
{
    SetMenu(MainMenuTemplate());
    BindControl(IdcLevelMeter, &m_levelMeter);
    m_serialPort.SetMessageOwner(this);

    // A missing resource gives a null icon. Only the program icon is checked before use; the two
    // muting icons are used as loaded.
    m_hIcon = QIcon(QPixmap::fromImage(LoadImageResource(IconProgram)));
    m_iconSounding = QIcon(QPixmap::fromImage(LoadImageResource(IconSounding)));
    m_iconMuted = QIcon(QPixmap::fromImage(LoadImageResource(IconMuted)));
    if (!m_hIcon.isNull())
        setWindowIcon(m_hIcon);
    // Stays 0 until a confirmed exit; OnCancel ends the dialog only when it is 1.
    m_closing = 0;
}

CControllerDlg::~CControllerDlg()
{
    // Timers stop before the members go, and each global is cleared only while it still names this
    // window.
    KillAllTimers();
    if (g_pMainDlg == this)
        g_pMainDlg = nullptr;
    if (g_pPageOwner == this)
        g_pPageOwner = nullptr;
}

bool CControllerDlg::OnInitDialog()
{
    // The base init creates the controls from the template; everything below needs them, TabCtrl
    // included.
    Dialog::OnInitDialog();
    // About is on the Help menu: this platform's window menu takes no items.
    CreateFonts();
    setFont(m_dialogFont);

    TabControl* tab = TabCtrl();
    // The style is parented to the tab bar, so it is deleted along with the bar.
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(tab->Bar());
    tab->Bar()->setStyle(tabStyle);
    // The text tabs go in at their final indexes and the image tabs are inserted around them:
    // images 0 to 4 become tabs 1 to 5 and images 5 to 10 become tabs 7 to 12. The result is
    // Input, five image tabs, Delay, six image tabs, Display, Block.
    tab->InsertItem(0, "Input");
    tab->InsertItem(6, "Delay");
    tab->InsertItem(13, "Display");
    tab->InsertItem(14, "Block");
    m_tabImagesGeq = LoadTabImages(TabImagesGeqBitmap);
    m_tabImagesPeq = LoadTabImages(TabImagesPeqBitmap);
    // The GEQ set is the starting set; SetTabImagesForEqMode swaps it for the program's mode
    // later.
    tab->SetImageList(m_tabImagesGeq);
    for (int i = 0; i <= 4; ++i)
        tab->InsertImageItem(1 + i, i);
    for (int i = 5; i <= 10; ++i)
        tab->InsertImageItem(7 + (i - 5), i);

    std::memset(m_levelDigits, 0, sizeof m_levelDigits);
    PlaceLevelMeter();

    // The default program is in place before the pages get their owner and before any page is
    // shown, so the first page is built from it.
    SetDefaultProgram();

    g_pPageOwner = this;
    m_inputPage.m_pMainDlg = g_pPageOwner;
    m_geqPage.m_pMainDlg = g_pPageOwner;
    m_compressorPage.m_pMainDlg = g_pPageOwner;
    m_delayPage.m_pMainDlg = g_pPageOwner;
    m_outputPage.m_pMainDlg = g_pPageOwner;
    m_peqPage.m_pMainDlg = g_pPageOwner;
    m_displayPage.m_pMainDlg = g_pPageOwner;

    // Layout needs the tab row filled, because it places the Muting buttons over tabs 7 to 12 and
    // the EQ group over tabs 1 to 5.
    LayoutMainWindow();

    connect(tab, &TabControl::selChanged, this, [this] { OnTabSelChange(); });
    // Each Muting button passes its own output index k, 0 to 5, to OnMuting.
    for (int k = 0; k < 6; ++k)
        if (QAbstractButton* b = MuteButton(k))
            connect(b, &QAbstractButton::clicked, this, [this, k] { OnMuting(k); });
    if (auto* b = Item<QAbstractButton>(IdcAllMuting))
        connect(b, &QAbstractButton::clicked, this, [this] { OnAllMuting(); });
    if (auto* b = Item<QAbstractButton>(IdcGeqRadio))
        connect(b, &QAbstractButton::clicked, this, [this] { OnGeqMode(); });
    if (auto* b = Item<QAbstractButton>(IdcPeqCompRadio))
        connect(b, &QAbstractButton::clicked, this, [this] { OnPeqCompMode(); });

    // The window opens on the Block tab, index 14, and ShowPage stores 14 in g_currentPage.
    tab->SetCurSel(14);
    ShowPage(14);

    m_levelRestartCount = 0;
    UpdateStatusDisplay();
    UpdateMenuStates();
    return true;
}

void CControllerDlg::OnOK()
{
    // Enter never closes the main window.
}

void CControllerDlg::OnCancel()
{
    // Escape never closes it either; only a confirmed exit does.
    if (m_closing == 1)
        EndDialog(IdCancel);
}

void CControllerDlg::OnClose()
{
    // While connected, exit first needs the caution dialog (when the Off buttons keep values) and
    // then a completed disconnect. A Cancel at either step leaves the window open and connected.
    if (g_connectedId != 0) {
        int answer = IdOk;
        if (HasValuesBehindOffBands() == 1) {
            CCautionDlg caution(this);
            answer = caution.DoModal();
        }
        if (answer != IdOk)
            return;
        if (RunDisconnectDialog(*this) != IdOk)
            return;
        g_connectedId = 0;
        HidePage(g_currentPage);
        RefreshMainWindow();
        KillTimer(TimerDeferred);
    }
    // The exit question comes after any disconnect, so cancelling here leaves the window open but
    // already disconnected.
    if (MessageBox(this, "Are you sure you want to exit the KVD-A480 Controller ?", "",
                   MbOkCancel | MbIconQuestion | MbDefButton2)
        != IdOk)
        return;
    // The page is destroyed and the settings written before OnCancel, which now ends the modal
    // loop because m_closing is 1.
    HidePage(g_currentPage);
    m_closing = 1;
    CControllerApp::WriteSettings();
    m_tabImagesGeq.clear();
    m_tabImagesPeq.clear();
    OnCancel();
}

void CControllerDlg::OnTimer(int id)
{
    // Every timer of this window is handed to the device link.
    OnLinkTimer(id);
}

// ---------------------------------------------------------------- pages and layout

TabControl* CControllerDlg::TabCtrl() const { return Item<TabControl>(IdcTab); }

QAbstractButton* CControllerDlg::MuteButton(int k) const
{
    // Returns null for k outside 0 to 5, so callers may pass any index and check the result.
    if (k < 0 || k > 5)
        return nullptr;
    return Item<QAbstractButton>(IdcMuting1 + k);
}

void CControllerDlg::ShowPage(int index)
{
    // Stored even for an index that has no page. Several tabs share one page object: 1 and 2 GEQ,
    // 3 and 4 PEQ, 7 to 12 output.
    g_currentPage = index;
    switch (index) {
    case 0:
        m_inputPage.CreatePage();
        break;
    case 1:
    case 2:
        m_geqPage.CreatePage();
        break;
    case 3:
    case 4:
        m_peqPage.CreatePage();
        break;
    case 5:
        m_compressorPage.CreatePage();
        break;
    case 6:
        m_delayPage.CreatePage();
        break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        m_outputPage.CreatePage();
        break;
    case 13:
        m_displayPage.CreatePage();
        break;
    case 14:
        m_blockPage.CreatePage();
        break;
    default:
        break;
    }
}

// Takes the index to hide and leaves g_currentPage as it is; ShowPage, or RefreshMainWindow
// through it, sets the index again afterwards.
void CControllerDlg::HidePage(int index)
{
    // The page frame defers deleting a window until its own handler has
    // returned, so this is safe from inside a page.
    switch (index) {
    case 0:
        m_inputPage.DestroyPage();
        break;
    case 1:
    case 2:
        m_geqPage.DestroyPage();
        break;
    case 3:
    case 4:
        m_peqPage.DestroyPage();
        break;
    case 5:
        m_compressorPage.DestroyPage();
        break;
    case 6:
        m_delayPage.DestroyPage();
        break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        m_outputPage.DestroyPage();
        break;
    case 13:
        m_displayPage.DestroyPage();
        break;
    case 14:
        m_blockPage.DestroyPage();
        break;
    default:
        break;
    }
}

void CControllerDlg::RefreshMainWindow()
{
    // Builds the page at g_currentPage without hiding anything first; callers hide it beforehand,
    // as Refresh and the File handlers do.
    ShowPage(g_currentPage);
    UpdateMenuStates();
    UpdateStatusDisplay();
}

void CControllerDlg::SelectPage(int index)
{
    // Used when the tab must follow a change made in code: the tab moves first, then the old page
    // goes and the new one is built. SetEqMode passes g_currentPage itself to rebuild the page in
    // place.
    if (TabControl* tab = TabCtrl())
        tab->SetCurSel(index);
    HidePage(g_currentPage);
    ShowPage(index);
}

void CControllerDlg::OnTabSelChange()
{
    TabControl* tab = TabCtrl();
    if (!tab)
        return;
    // The new selection is read while g_currentPage still holds the tab being left, so HidePage
    // removes the right page.
    const int index = tab->GetCurSel();
    HidePage(g_currentPage);
    ShowPage(index);
}

void CControllerDlg::LayoutMainWindow()
{
    // Placement in client coordinates: the page area is the tab control's
    // display area under the tab row; the Muting row stands over the six
    // output tabs and the EQ mode group over the GEQ, PEQ and Comp tabs.
    TabControl* tab = TabCtrl();
    if (!tab)
        return;
    const QRect T = tab->geometry();
    const int rowHeight = tab->Bar()->height();
    // Worked: a tab control at (10, 50) sized 700 x 320 with a 24-pixel tab row gives a page rect
    // from (12, 74) to (707, 367).
    g_pageRect = QRect(QPoint(T.left() + 2, T.top() + rowHeight), QPoint(T.right() - 2, T.bottom() - 2));

    // GetItemRect works in tab control coordinates; the shift by the control's top-left turns it
    // into client coordinates like T.
    auto item = [&](int n) { return tab->GetItemRect(n).translated(T.topLeft()); };
    auto move = [&](int id, int x, int y, int w, int h) {
        if (QWidget* c = GetDlgItem(id))
            c->setGeometry(x, y, w, h);
    };
    auto size = [&](int id) {
        QWidget* c = GetDlgItem(id);
        return c ? c->size() : QSize();
    };

    const int buttonHeight = size(IdcMuting1).height();
    // The Muting row sits 15 pixels above the tab control and is as tall as the first Muting
    // button; everything else in the row is placed from this y.
    const int y = T.top() - buttonHeight - 15;
    QRect first;
    for (int k = 0; k < 6; ++k) {
        const QRect I = item(7 + k);
        move(IdcMuting1 + k, I.left(), y, I.width(), buttonHeight);
        // Each 2 x 11 line drops from a button's bottom edge at its tab's middle. Example: tab 7
        // at x 300 and 50 wide puts the line at x 325.
        move(IdcMutingLine1 + k, I.left() + I.width() / 2, y + buttonHeight, 2, 11);
        if (k == 0)
            first = QRect(I.left(), y, I.width(), buttonHeight);
    }

    const QRect I12 = item(12);
    // All Muting stands 18 pixels right of tab 12's right edge, with a 15-pixel line starting 3
    // pixels past that edge at half button height.
    move(IdcAllMuting, RightOf(I12) + 18, y, size(IdcAllMuting).width(), size(IdcAllMuting).height());
    move(IdcAllMutingLine, RightOf(I12) + 3, y + buttonHeight / 2, 15, 2);

    // The row line runs 10 pixels above the buttons, from the first Muting button to the right
    // edge of tab 14.
    move(IdcMutingRowLine, first.left(), y - 10, RightOf(item(14)) - first.left(), size(IdcMutingRowLine).height());

    const QRect I10 = item(10);
    const QSize caption = size(IdcMutingCaption);
    // The caption is centred vertically on that line, its left edge half a tab width before tab
    // 10.
    move(IdcMutingCaption, I10.left() - I10.width() / 2, y - 10 - caption.height() / 2, caption.width(),
         caption.height());
    if (QWidget* c = GetDlgItem(IdcMutingCaption)) {
        // The caption interrupts the line it stands on.
        c->setAutoFillBackground(true);
        c->raise();
    }

    const QRect I1 = item(1);
    const QRect I3 = item(3);
    // The EQ Mode group spans tabs 1 to 5, 18 pixels above the row. GEQ is centred on tab 1's
    // right edge and PEQ+Comp. starts at tab 3's middle, both at the buttons' y.
    move(IdcEqModeGroup, I1.left(), y - 18, RightOf(item(5)) - I1.left(), size(IdcEqModeGroup).height());
    const QSize geq = size(IdcGeqRadio);
    move(IdcGeqRadio, RightOf(I1) - geq.width() / 2, y, geq.width(), geq.height());
    const QSize peq = size(IdcPeqCompRadio);
    move(IdcPeqCompRadio, I3.left() + I3.width() / 2, y, peq.width(), peq.height());
}

void CControllerDlg::PlaceLevelMeter()
{
    // The placeholder occupies the meter's place in the template; hiding it leaves only the bound
    // meter control there.
    if (QWidget* placeholder = GetDlgItem(IdcMeterPlaceholder))
        placeholder->hide();
}

void CControllerDlg::CreateFonts()
{
    m_dialogFont = DialogFont("MS Sans Serif", 8);
    m_pageFont = DialogFont("MS Sans Serif", 8);
}

void CControllerDlg::ShowAboutDialog()
{
    CAboutDlg about(this);
    about.DoModal();
}

void CControllerDlg::ResetCurrentProgram()
{
    // New resets through the same default program used when the window starts.
    SetDefaultProgram();
}

std::vector<QPixmap> CControllerDlg::LoadTabImages(int bitmapId) const
{
    // An absent bitmap gives an empty list. Pure red becomes transparent, then image i is the
    // 28-pixel column starting at x = 28 * i; image 10 starts at 280, so eleven full images need a
    // strip 308 pixels wide.
    std::vector<QPixmap> images;
    const QImage strip = LoadImageResource(bitmapId);
    if (strip.isNull())
        return images;
    const QImage masked = WithMaskTransparent(strip, qRgb(255, 0, 0));
    for (int i = 0; i < TabImageCount; ++i)
        images.push_back(QPixmap::fromImage(masked.copy(i * TabImageWidth, 0, TabImageWidth, masked.height())));
    return images;
}

void CControllerDlg::SetTabImagesForEqMode()
{
    // The image set follows g_programs[0]; call this after the mode changes or a program is
    // loaded.
    if (TabControl* tab = TabCtrl())
        tab->SetImageList(IsPeqCompMode(g_programs[0]) ? m_tabImagesPeq : m_tabImagesGeq);
}

void CControllerDlg::SetTitle(const std::string& path)
{
    // An empty path leaves the bare title. Otherwise the path, decoded as a local file name,
    // follows " -- ".
    QString title = QString::fromLatin1(MainTitle);
    if (!path.empty())
        title += QStringLiteral(" -- ") + QFile::decodeName(QByteArray::fromStdString(path));
    setWindowTitle(title);
}

// ---------------------------------------------------------------- status, muting, EQ mode

void CControllerDlg::UpdateStatusDisplay()
{
    // Does nothing until the window's controls exist.
    if (!IsWindowCreated())
        return;
    const ProgramRecord& p = g_programs[0];

    // The radio, the Muting buttons and both boxes are all taken from g_programs[0], so this call
    // brings the fixed controls back in line with the record.
    if (auto* b = Item<QAbstractButton>(IsPeqCompMode(p) ? IdcPeqCompRadio : IdcGeqRadio))
        b->setChecked(true);
    for (int k = 0; k < 6; ++k)
        ShowMutingState(k);

    std::string text;
    if (g_connectedId != 0) {
        char line[32];
        // Worked: g_connectedId 7 gives "KVD-A480 ID = 07"; 123 prints all three digits, and any
        // 32-bit value fits the 32-byte line.
        std::snprintf(line, sizeof line, "KVD-A480 ID = %02u\r\n", static_cast<unsigned>(g_connectedId));
        text = line;
        text += "Panel Lock = ";
        // Only the first character counts: 'E' gives No, 'D' gives Yes, anything else "---".
        switch (m_panelLockState[0]) {
        case 'E':
            text += "No(PANEL LOCK\r\nSTATUS IS KEPT WHILE\r\nCONNECTED)\r\n";
            break;
        case 'D':
            text += "Yes\r\n";
            break;
        default:
            text += "---\r\n";
            break;
        }
        // The device information is shown up to its first NUL or at its full size.
        text += FieldText(m_deviceInfo, sizeof m_deviceInfo);
    } else {
        text = "Disconnected";
    }
    CopyBounded(g_scratch, sizeof g_scratch, text);
    SetDlgItemText(IdcDeviceStatus, text);

    ShowProgramStatus();
}

void CControllerDlg::ShowProgramStatus()
{
    const ProgramRecord& p = g_programs[0];
    char line[40];
    // %02d pads one-digit numbers, so program 5 shows as 05.
    std::snprintf(line, sizeof line, "Program number = %02d\r\n", static_cast<int>(p.programNo));
    std::string text = line;
    text += "Name = ";
    text += FieldText(p.name, sizeof p.name);
    text += "\r\n";
    // Any non-zero recallLock reads Yes. Protection is the inverse of overwriteEnable and reads
    // Yes only when it is 0.
    text += p.recallLock != 0 ? "Recall Lock = Yes\r\n" : "Recall Lock = No\r\n";
    text += p.overwriteEnable == 0 ? "Protection = Yes\r\n" : "Protection = No\r\n";
    text += FieldText(p.info, sizeof p.info);
    CopyBounded(g_programStatusText, sizeof g_programStatusText, text);
    SetDlgItemText(IdcProgramStatus, g_programStatusText);
}

void CControllerDlg::ShowMutingState(int k)
{
    QAbstractButton* b = MuteButton(k);
    if (!b)
        return;
    // Anything but 1 counts as muted, so a record byte of 2 shows the muted icon and a checked
    // button.
    const bool muted = g_programs[0].output[k].outputOn != 1;
    b->setChecked(muted);
    b->setIcon(muted ? m_iconMuted : m_iconSounding);
}

void CControllerDlg::RedrawMutingOnPage(int k)
{
    // A negative k means all six outputs. Only the Display page (13) and the Block page (14) are
    // redrawn here; other pages are left as they are.
    if (g_currentPage == 13) {
        if (k >= 0) {
            m_displayPage.UpdateOutputLeds(k);
        } else {
            for (int i = 0; i < 6; ++i)
                m_displayPage.UpdateOutputLeds(i);
        }
    } else if (g_currentPage == 14) {
        m_blockPage.RedrawDiagram();
    }
}

void CControllerDlg::SendMainParam(const std::string& code, const std::string& value)
{
    // Empty texts, or texts that would not fit their buffers with the NUL, are dropped without
    // sending rather than cut. The last code and value sent stay in m_paramCode and m_paramValue.
    if (code.empty() || value.empty() || code.size() >= sizeof m_paramCode || value.size() >= sizeof m_paramValue)
        return;
    CopyBounded(m_paramCode, sizeof m_paramCode, code);
    CopyBounded(m_paramValue, sizeof m_paramValue, value);
    FrameArgs args;
    args.code = code;
    args.value = value;
    SendCommand(CmdSetParam, std::move(args));
}

void CControllerDlg::OnMuting(int k)
{
    QAbstractButton* b = MuteButton(k);
    if (!b)
        return;
    // The button has toggled its own check mark already.
    OutputRecord& out = g_programs[0].output[k];
    // isChecked already holds the new state: checked means muted and sets outputOn to 0, unchecked
    // sets it to 1.
    if (b->isChecked()) {
        b->setIcon(m_iconMuted);
        out.outputOn = 0;
    } else {
        b->setIcon(m_iconSounding);
        out.outputOn = 1;
    }
    RedrawMutingOnPage(k);
    // The record changes even while offline; the device is told only while connected.
    if (g_connectedId != 0)
        SendMainParam(ParamCodeText(ParamOutputOn, k), ParamValueText(ParamOutputOn, out.outputOn));
}

void CControllerDlg::OnAllMuting()
{
    // Every output is set muted even if it already was, and while connected all six commands go
    // out again.
    for (int k = 0; k < 6; ++k) {
        if (QAbstractButton* b = MuteButton(k)) {
            b->setChecked(true);
            b->setIcon(m_iconMuted);
        }
        g_programs[0].output[k].outputOn = 0;
    }
    RedrawMutingOnPage(-1);
    if (g_connectedId != 0)
        for (int k = 0; k < 6; ++k)
            SendMainParam(ParamCodeText(ParamOutputOn, k), ParamValueText(ParamOutputOn, 0));
}

void CControllerDlg::OnGeqMode() { SetEqMode(0); }
void CControllerDlg::OnPeqCompMode() { SetEqMode(1); }

void CControllerDlg::SetEqMode(int mode)
{
    ProgramRecord& p = g_programs[0];
    // A byte other than 0 and 1 already is PEQ+Compressor; choosing that
    // mode again changes nothing.
    if (IsPeqCompMode(p) == (mode != 0))
        return;
    // Mode 0 is stored for GEQ and 1 for PEQ+Comp. SelectPage with g_currentPage then rebuilds the
    // shown page under the new mode.
    p.eqMode = static_cast<std::uint8_t>(mode);
    if (g_connectedId != 0)
        SendMainParam(ParamCodeText(ParamEqMode), ParamValueText(ParamEqMode, p.eqMode));
    SetTabImagesForEqMode();
    SelectPage(g_currentPage);
    UpdateMenuStates();
}

void CControllerDlg::UpdateMenuStates()
{
    MenuBar* menu = GetMenuBar();
    if (!menu)
        return;
    const ProgramRecord& p = g_programs[0];
    const bool connected = g_connectedId != 0;
    const bool geq = !IsPeqCompMode(p);

    // New and Open are off while connected, and the device items are on only while connected. Each
    // link pair is on only in its own mode and shows only one of On and Off, chosen by the link
    // byte being 0 or 1; any other byte disables both.
    menu->EnableItem(MenuFileNew, !connected);
    menu->EnableItem(MenuFileOpen, !connected);
    menu->EnableItem(MenuGeqFlat, geq);
    menu->EnableItem(MenuGeqLinkOn, geq && p.geqLink == 0);
    menu->EnableItem(MenuGeqLinkOff, geq && p.geqLink == 1);
    menu->EnableItem(MenuPeqFlatInput, !geq);
    menu->EnableItem(MenuPeqLinkOn, !geq && p.peqLink == 0);
    menu->EnableItem(MenuPeqLinkOff, !geq && p.peqLink == 1);
    menu->EnableItem(MenuProgramStore, connected);
    menu->EnableItem(MenuProgramList, connected);
    menu->EnableItem(MenuConnect, !connected);
    menu->EnableItem(MenuDisconnect, connected);
    menu->EnableItem(MenuDeviceInformation, connected);
    menu->EnableItem(MenuPanelLock, connected);

    // The radio marks follow the settings globals; a value other than 0 or 1 leaves both items
    // unchecked.
    menu->CheckItem(MenuLevelMeterFine, g_levelMeterMode == 0);
    menu->CheckItem(MenuLevelMeterCoarse, g_levelMeterMode == 1);
    menu->CheckItem(MenuDelayUnitMeters, g_delayUnit == 0);
    menu->CheckItem(MenuDelayUnitFeet, g_delayUnit == 1);
}

int CControllerDlg::HasValuesBehindOffBands() const
{
    // Returns 1 at the first entry that differs from these values: a PEQ band type other than 0
    // for either input, or for an output an HPF frequency other than 0, an LPF frequency other
    // than 122 or an EQ band type other than 0.
    const OffButtonMemory& m = g_offButtonMemory;
    for (int band = 0; band < 11; ++band)
        for (int input = 0; input < 2; ++input)
            if (m.peqBand[band][input].type != 0)
                return 1;
    for (const OutputRecord& out : m.output) {
        if (out.hpfFrequency != 0 || out.lpfFrequency != 122)
            return 1;
        for (const EqBand& eq : out.eq)
            if (eq.type != 0)
                return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- program data

void CControllerDlg::BuildProgramPayload(int slot)
{
    // The buffer is zeroed first, so a slot outside 0 to 50 leaves an empty payload. A payload
    // longer than the buffer is cut by CopyBounded.
    std::memset(m_payload, 0, sizeof m_payload);
    if (slot < 0 || slot > 50)
        return;
    CopyBounded(m_payload, sizeof m_payload, ::BuildProgramPayload(g_programs[slot]));
}

int CControllerDlg::WriteProgramFile(int slot, const std::string& path)
{
    // Returns 0 for a slot outside 0 to 50 as well as for a failed write.
    if (slot < 0 || slot > 50)
        return 0;
    return WriteFileAtomically(path, ControllerProgramFileBytes(g_programs[slot])) ? 1 : 0;
}

int CControllerDlg::ReadProgramFile(const std::string& path, bool* tooLarge)
{
    std::string bytes;
    // When given, tooLarge is set on every call and is false for any result but TooLarge, a parse
    // failure included. The record goes only into g_stagingProgram, which the caller copies on
    // success.
    const FileReadResult read = ReadWholeFile(path, bytes, ProgramFileReadLimit);
    if (tooLarge)
        *tooLarge = read == FileReadResult::TooLarge;
    if (read != FileReadResult::Read)
        return 0;
    return ParseProgramFile(bytes, g_stagingProgram) ? 1 : 0;
}

namespace {

// Both program data file dialogs: default extension " .kvd", the last file
// as initial file, the main window as parent.
int AskProgramFileName(QWidget* parent, bool open, const char* filter, std::string& path)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = filter;
    request.defaultExt = " .kvd";
    request.initialFile = g_lastFile;
    const std::optional<std::string> chosen = AskFileName(parent, request);
    // A cancelled dialog and an empty name both return 0 and leave path untouched.
    if (!chosen || chosen->empty())
        return 0;
    path = *chosen;
    return 1;
}

} // namespace

int CControllerDlg::AskOpenFileName(std::string& path)
{
    // The filter is a '|'-separated list of name and pattern pairs; Open also offers All Files,
    // while Save offers .kvd only.
    return AskProgramFileName(this, true, "KVD-A480 Data(*.kvd)|*.kvd|All Files (*.*)|*.*||", path);
}

int CControllerDlg::AskSaveFileName(std::string& path)
{
    return AskProgramFileName(this, false, "KVD-A480 Data(*.kvd)|*.kvd||", path);
}

// ---------------------------------------------------------------- link hooks

void CControllerDlg::OnLevelsDecoded()
{
    // The meter repaints only when its values changed. Of the pages, only GEQ and PEQ (over lamps)
    // and Compressor (gain reduction meters) are updated.
    m_levelMeter.UpdateIfChanged();
    switch (g_currentPage) {
    case 1:
    case 2:
        m_geqPage.UpdateOverLamp();
        break;
    case 3:
    case 4:
        m_peqPage.UpdateOverLamp();
        break;
    case 5:
        m_compressorPage.RefreshGainReductionMeters();
        break;
    default:
        break;
    }
}

// Clearing runs the same redraw, so the meter and lamps show the cleared levels.
void CControllerDlg::OnLevelsCleared() { OnLevelsDecoded(); }

void CControllerDlg::LinkBeginWaitCursor() { BeginWaitCursor(); }
void CControllerDlg::LinkEndWaitCursor() { EndWaitCursor(); }
