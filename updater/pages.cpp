/*
 * Builds the wizard pages that have controls of their own and handles what the operator does with
 * them. Each constructor creates its widgets and connects their signals to the click handlers.
 * arrangeContent places the widgets in the base page's content layout, and setUpPage fills or
 * hides them before the page is shown. Choices are written straight into firmware().settings, the
 * record all pages share, so later pages and procedures read what earlier ones stored. The version
 * check and the download run procedures fetched from Firmware at click time, and pages leave
 * through moveTo, either along their table entry or by an explicit PageMove to an error page.
 */
#include "pages.h"

#include "firmware.h"
#include "page_texts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace romwright {

// ---- frmMain -------------------------------------------------------------

frmMain::frmMain(Firmware& firmware, std::chrono::milliseconds tick)
    : WizardPage(firmware, PageId::frmMain)
{
    // A precise timer keeps millisecond accuracy, so ticks come close to the given interval.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(tick);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmMain::Form_Load()
{
    setCaption();
    setTexts();
    firmware().WizardStep = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect();
    // Centres the page on the primary screen: a 1920x1080 screen at the origin and a 400x300 page
    // give (960-200, 540-150) = (760, 390). With no screen the rectangle is empty and the page's
    // centre lands on (0, 0).
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    nTimeout = 0;
    nCounter = 0;
    // Both counters are zeroed before the timer starts, so the first tick makes nCounter 1.
    enableTimer1();
}

void frmMain::NextButton_Click()
{
    // The welcome page stays loaded behind the others and only hides; its own
    // position is the wizard's position.
    moveTo(*spec().forward, false);
}

void frmMain::Cancel_Click()
{
    Form_Unload();
}

void frmMain::Form_Unload()
{
    // Once the program has ended, further calls do nothing, so End is not reached twice.
    if (firmware().ended())
        return;
    const std::vector<WizardPage*> pages = firmware().loadedPages();
    // Counting i down from size-1 to 1 unloads the later pages newest first and never touches
    // index 0. With three pages i takes 2, then 1; with none or one page the body never runs.
    for (size_t i = pages.size(); i-- > 1;)
        firmware().unloadPage(*pages[i]);
    firmware().End();
}

void frmMain::Timer1_Timer()
{
    // The time-out drops by one per tick and rests at 0; a negative value is also put back to 0.
    if (nTimeout > 0)
        --nTimeout;
    else
        nTimeout = 0;
    // The counter wraps instead of overflowing int16_t: from 32766 one tick gives 32767, and the
    // next finds 32767 out of range and restarts at 0, as any negative value does.
    if (nCounter >= 0 && nCounter <= 32766)
        ++nCounter;
    else
        nCounter = 0;
}

// ---- ChooseProduct -------------------------------------------------------

ChooseProduct::ChooseProduct(Firmware& firmware)
    : WizardPage(firmware, PageId::ChooseProduct)
    , combo1_(new QComboBox(this))
{
    combo1_->setObjectName(QStringLiteral("Combo1"));
    NextButton()->setEnabled(false);
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means the list has no current item, which is not an operator's choice.
        if (index >= 0)
            Combo1_Click();
    });
}

void ChooseProduct::arrangeContent()
{
    content()->addWidget(label(QStringLiteral("Label1")));
    content()->addWidget(combo1_);
    content()->addStretch(1);
}

void ChooseProduct::setUpPage()
{
    {
        // Filling the list is not a choice of the operator's.
        const QSignalBlocker blocker(combo1_);
        // Adding to an empty QComboBox makes the first item current. With signals blocked, that
        // selection records nothing, and setCurrentIndex(-1) then clears it so no product looks
        // chosen.
        combo1_->addItem(ProductTitle(0));
        combo1_->addItem(ProductTitle(1));
        combo1_->setCurrentIndex(-1);
    }
    const int16_t product = firmware().settings.Product;
    // After the blocker ends, restoring an earlier choice fires currentIndexChanged, so
    // Combo1_Click stores it again and enables Next.
    if (product != -1)
        combo1_->setCurrentIndex(product);
}

void ChooseProduct::Combo1_Click()
{
    // The list index is the product code: row 0 stores 0, row 1 stores 1, matching the order in
    // which setUpPage adds the titles.
    firmware().settings.Product = static_cast<int16_t>(combo1_->currentIndex());
    NextButton()->setEnabled(true);
}

// ---- ComPortSelect -------------------------------------------------------

namespace {

// Row i of the speed list stands for kSpeeds[i].
constexpr int32_t kSpeeds[] = {9600, 14400, 19200, 38400};

} // namespace

ComPortSelect::ComPortSelect(Firmware& firmware)
    : WizardPage(firmware, PageId::ComPortSelect)
    , combo1_(new QComboBox(this))
    , combo2_(new QComboBox(this))
{
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo2_->setObjectName(QStringLiteral("Combo2"));
    for (QComboBox* combo : {combo1_, combo2_})
        combo->setMinimumWidth(80);
    NextButton()->setEnabled(false);
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Combo1_Click();
    });
    connect(combo2_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Combo2_Click();
    });
}

void ComPortSelect::arrangeContent()
{
    // Each list sits to the right of the text that asks for it.
    for (const auto& [labelName, combo] : {std::pair{"Label1", combo1_}, std::pair{"Label2", combo2_}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(QString::fromLatin1(labelName)), 1);
        row->addWidget(combo, 0, Qt::AlignTop);
        content()->addLayout(row);
    }
    content()->addStretch(1);
}

void ComPortSelect::setUpPage()
{
    {
        const QSignalBlocker ports(combo1_);
        const QSignalBlocker speeds(combo2_);
        // The asterisks mark the two ports most units hang on.
        for (int n = 1; n <= 9; ++n)
            combo1_->addItem(QStringLiteral("%1COM %2").arg(n <= 2 ? QStringLiteral("*") : QString()).arg(n));
        // Port rows read "*COM 1" to "COM 9", so row i is port i+1; speed rows follow kSpeeds in
        // order.
        for (const int32_t speed : kSpeeds)
            combo2_->addItem(QString::number(speed));
        combo1_->setCurrentIndex(-1);
        combo2_->setCurrentIndex(-1);
    }
    const UpdaterSettings& settings = firmware().settings;
    if (settings.Port != -1)
        combo1_->setCurrentIndex(settings.Port - 1);
    if (settings.Baud != -1) {
        // Baud starts at 38400 rather than -1, so the speed list is normally preselected. Any
        // value other than 9600, 14400 or 19200 shows as row 3; for example, 57600 shows as 38400.
        const int index = settings.Baud == 9600 ? 0 : settings.Baud == 14400 ? 1 : settings.Baud == 19200 ? 2 : 3;
        combo2_->setCurrentIndex(index);
    }
}

void ComPortSelect::Combo1_Click()
{
    firmware().settings.Port = static_cast<int16_t>(combo1_->currentIndex() + 1);
    NextButton()->setEnabled(true);
}

void ComPortSelect::Combo2_Click()
{
    // The speed is not required for going on: it never touches Next.
    const int index = combo2_->currentIndex();
    // Rows 0 to 2 store their kSpeeds value; row 3, or anything else, stores 38400.
    firmware().settings.Baud = index >= 0 && index <= 2 ? kSpeeds[index] : 38400;
}

// ---- CheckFirmwareVersion ------------------------------------------------

CheckFirmwareVersion::CheckFirmwareVersion(Firmware& firmware)
    : WizardPage(firmware, PageId::CheckFirmwareVersion)
    , command1_(new QPushButton(this))
    , label2_(new QLabel(this))
    , label3_(new QLabel(this))
{
    command1_->setObjectName(QStringLiteral("Command1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_->setObjectName(QStringLiteral("Label3"));
    // Plain text keeps whatever is written here from being read as markup.
    for (QLabel* line : {label2_, label3_}) {
        line->setWordWrap(true);
        line->setTextFormat(Qt::PlainText);
    }
    NextButton()->setEnabled(false);
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void CheckFirmwareVersion::arrangeContent()
{
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("Label1")), 1);
    row->addWidget(command1_, 0, Qt::AlignTop);
    content()->addLayout(row);
    content()->addWidget(label2_);
    content()->addWidget(label3_);
    content()->addStretch(1);
}

void CheckFirmwareVersion::setUpPage()
{
    command1_->setText(pageText(1044));
    label2_->hide();
    label3_->hide();
}

void CheckFirmwareVersion::Command1_Click()
{
    // Only the result line is hidden before a new query; the status line keeps what it shows.
    label3_->hide();
    // Without an installed query the button does nothing; otherwise the query gets this page, with
    // its labels and failQuery.
    if (const Firmware::VersionQuery& query = firmware().versionQuery())
        query(*this);
}

void CheckFirmwareVersion::failQuery()
{
    // Closing releases the port and its exclusive lock before the error page appears.
    firmware().port().setOpen(false);
    moveTo(PageMove{PageId::CommError, PageId::CommError, -3});
}

void CheckFirmwareVersion::Cancel_Click()
{
    // Cancel here closes the port and ends at once, without the welcome page's unloading of later
    // pages.
    firmware().port().setOpen(false);
    firmware().End();
}

// ---- CommError -----------------------------------------------------------

CommError::CommError(Firmware& firmware)
    : WizardPage(firmware, PageId::CommError)
    , command1_(new QPushButton(this))
{
    command1_->setObjectName(QStringLiteral("Command1"));
    // The caption is set once here, since this page has no setUpPage of its own.
    command1_->setText(pageText(1068));
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void CommError::arrangeContent()
{
    // The base page's content comes first, then a row whose stretch pushes the button to the
    // right.
    WizardPage::arrangeContent();
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(command1_);
    content()->addLayout(row);
}

void CommError::Command1_Click()
{
    moveTo(*spec().forward);
}

// ---- DownloadFirmware ----------------------------------------------------

DownloadFirmware::DownloadFirmware(Firmware& firmware)
    : WizardPage(firmware, PageId::DownloadFirmware)
    , command1_(new QPushButton(this))
    , infoLabel_(new QLabel(this))
    , progressBar1_(new QProgressBar(this))
{
    command1_->setObjectName(QStringLiteral("Command1"));
    infoLabel_->setObjectName(QStringLiteral("InfoLabel"));
    infoLabel_->setTextFormat(Qt::PlainText);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setMinimum(0);
    progressBar1_->setValue(0);
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void DownloadFirmware::arrangeContent()
{
    for (const char* name : {"Label1", "Label2", "Label5", "Label3"})
        content()->addWidget(label(QString::fromLatin1(name)));
    content()->addWidget(command1_, 0, Qt::AlignLeft);
    content()->addStretch(1);
    content()->addWidget(WarningLabel());
    content()->addWidget(infoLabel_);
    content()->addWidget(progressBar1_);
}

void DownloadFirmware::setUpPage()
{
    command1_->setText(pageText(1062));
    progressBar1_->hide();
    infoLabel_->hide();
    WarningLabel()->hide();
}

void DownloadFirmware::Command1_Click()
{
    const Firmware::FirmwareDownload& download = firmware().firmwareDownload();
    // With no download procedure installed, the click changes nothing and leaves every button
    // enabled.
    if (!download)
        return;
    progressBar1_->show();
    infoLabel_->clear();
    infoLabel_->show();
    WarningLabel()->show();
    // Previous and the button are disabled before the call, because the download runs inside this
    // click and returns only when it is over.
    Previous()->setEnabled(false);
    command1_->setEnabled(false);
    const bool updated = download(*this);
    if (updated)
        moveTo(*spec().forward, false);
    else
        moveTo(PageMove{PageId::CommError2, PageId::CommError2, 0}, false);
}

void DownloadFirmware::Cancel_Click()
{
    firmware().port().setOpen(false);
    firmware().End();
}

// ---- Final ---------------------------------------------------------------

Final::Final(Firmware& firmware)
    : WizardPage(firmware, PageId::Final)
{
}

void Final::NextButton_Click()
{
    // Finish ends the program directly; no page is unloaded first.
    firmware().End();
}

} // namespace romwright
