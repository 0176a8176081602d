/*
 * Builds the wizard's page table and the page template drawn from it. A `WizardPage` takes its
 * `PageSpec` by id, and its constructor creates the picture, labels and only the buttons the spec
 * asks for. `build` must then lay them out once, and `Form_Load` fills caption and texts, runs the
 * page's own set-up and shows it. Next and Previous follow the spec's `forward` and `back` moves,
 * which change the shared `firmware_.WizardStep` and pick a target by the chosen product. Cancel
 * and the title-bar close both end the program through `Firmware::End`.
 */
#include "wizard_page.h"

#include "dialogs.h"
#include "firmware.h"
#include "page_texts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>


namespace romwright {

namespace {

// Each helper fills one `TextPiece` with only the field its kind reads; `setTexts` ignores the
// others.
TextPiece text(int id)
{
    return {TextPiece::Kind::Text, id, nullptr};
}

TextPiece productName()
{
    return {TextPiece::Kind::ProductName, 0, nullptr};
}

TextPiece literal(const char* characters)
{
    return {TextPiece::Kind::Literal, 0, characters};
}

// The same page for every product, so `targetFor` returns it whatever `settings.Product` holds.
PageMove to(PageId page, int stepChange)
{
    return {page, page, stepChange};
}

// The first argument is taken for every product value except 1; only product 1 gets `velq`.
PageMove byProduct(PageId otherProduct, PageId velq, int stepChange)
{
    return {otherProduct, velq, stepChange};
}

using Beep = PageSpec::Beep;
using P = PageId;

// Text numbers for NextButton's caption: most pages use `kNext`, and only Final uses `kFinish`.
constexpr int kNext = 1013;
constexpr int kFinish = 1057;

// `pageSpec` indexes this vector by the `PageId` value, so the pages must be pushed in exactly the
// enum's order. Each entry gives id, name, step-in-caption, Next, Previous, Next caption, picture,
// beep, labels, forward move and back move.
std::vector<PageSpec> makePageTable()
{
    std::vector<PageSpec> pages;
    pages.push_back({P::frmMain, "frmMain", false, true, false, kNext, Illustration::Wizard, Beep::None,
        {{"Label1", {text(1007)}}}, to(P::ChooseProduct, +1), std::nullopt});
    pages.push_back({P::ChooseProduct, "ChooseProduct", true, true, true, kNext, Illustration::Wizard, Beep::None,
        {{"Label1", {text(1008)}}}, to(P::ComPortSelect, +1), to(P::frmMain, -1)});
    pages.push_back({P::ComPortSelect, "ComPortSelect", true, true, true, kNext, Illustration::Unit, Beep::None,
        {{"Label1", {text(1016), productName(), text(1017)}}, {"Label2", {text(1042), productName(), text(1043)}}},
        to(P::SelectFirmwareFile, +1), to(P::ChooseProduct, -1)});
    pages.push_back({P::SelectFirmwareFile, "SelectFirmwareFile", true, true, true, kNext, Illustration::Wizard,
        Beep::None, {{"Label1", {text(1028)}}}, byProduct(P::CloseSoftwareKYVO2, P::CloseSoftwareVELQ, +1),
        to(P::ComPortSelect, -1)});
    // No Next and no step in the caption; Previous returns to file selection with the step
    // unchanged, since its change is 0.
    pages.push_back({P::ErrorInFile, "ErrorInFile", false, false, true, kNext, Illustration::Warning,
        Beep::BeforeShow, {{"Label1", {text(1029)}}}, std::nullopt, to(P::SelectFirmwareFile, 0)});
    pages.push_back({P::CloseSoftwareKYVO2, "CloseSoftwareKYVO2", true, true, true, kNext, Illustration::Unit,
        Beep::None, {{"Label1", {text(1032)}}, {"Label2", {text(1033)}}}, to(P::CheckFirmwareVersion, +1),
        to(P::SelectFirmwareFile, -1)});
    pages.push_back({P::CloseSoftwareVELQ, "CloseSoftwareVELQ", true, true, true, kNext, Illustration::Unit,
        Beep::None, {{"Label1", {text(1030)}}, {"Label2", {text(1031)}}}, to(P::CheckFirmwareVersion, +1),
        to(P::SelectFirmwareFile, -1)});
    // Next is reached only once the version query has enabled it, and it goes to the product's
    // power-off page.
    pages.push_back({P::CheckFirmwareVersion, "CheckFirmwareVersion", true, true, true, kNext, Illustration::Unit,
        Beep::None, {{"Label1", {text(1034)}}}, byProduct(P::TurnOffKYVO2, P::TurnOffVELQ, +1),
        byProduct(P::CloseSoftwareKYVO2, P::CloseSoftwareVELQ, -1)});
    // Override goes on past a failed query: the query lowered the step by 3 so
    // that Previous lands on the port page as step 2, and +4 shows the power-off
    // page as step 6, as on the ordinary path.
    pages.push_back({P::CommError, "CommError", false, false, true, kNext, Illustration::Warning, Beep::AfterShow,
        {{"Label1", {text(1035), productName(), text(1036)}}, {"Label2", {text(1067)}}, {"Label3", {text(1072)}},
            {"Label4", {text(1073)}}, {"Label5", {text(1074)}}, {"Label6", {text(1075)}}},
        byProduct(P::TurnOffKYVO2, P::TurnOffVELQ, +4), to(P::ComPortSelect, 0)});
    pages.push_back({P::TurnOffKYVO2, "TurnOffKYVO2", true, true, true, kNext, Illustration::PowerOff, Beep::None,
        {{"Label1", {text(1045)}}, {"Label2", {text(1046)}}, {"Label3", {text(1047)}}},
        to(P::RemoveKYVO2Cover, +1), to(P::CheckFirmwareVersion, -1)});
    pages.push_back({P::TurnOffVELQ, "TurnOffVELQ", true, true, true, kNext, Illustration::PowerOff, Beep::None,
        {{"Label1", {text(1018)}}, {"Label2", {text(1019)}}, {"Label3", {text(1020)}}},
        to(P::RemoveVELQCover, +1), to(P::CheckFirmwareVersion, -1)});
    pages.push_back({P::RemoveKYVO2Cover, "RemoveKYVO2Cover", true, true, true, kNext, Illustration::Cover,
        Beep::None, {{"Label1", {text(1048)}}, {"Label2", {text(1049)}}, {"Label3", {text(1050)}}},
        to(P::KYVO2DIPSwitches, +1), to(P::TurnOffKYVO2, -1)});
    pages.push_back({P::RemoveVELQCover, "RemoveVELQCover", true, true, true, kNext, Illustration::Cover,
        Beep::None, {{"Label1", {text(1022)}}, {"Label2", {text(1023)}}, {"Label3", {text(1024)}}},
        to(P::VELQDIPSwitches, +1), to(P::TurnOffVELQ, -1)});
    pages.push_back({P::KYVO2DIPSwitches, "KYVO2DIPSwitches", true, true, true, kNext, Illustration::DipSwitches,
        Beep::None, {{"Label1", {text(1026)}}, {"Label2", {text(1051)}}}, to(P::DownloadFirmware, +1),
        to(P::RemoveKYVO2Cover, -1)});
    pages.push_back({P::VELQDIPSwitches, "VELQDIPSwitches", true, true, true, kNext, Illustration::DipSwitches,
        Beep::None, {{"Label1", {text(1026)}}, {"Label2", {text(1027)}}}, to(P::DownloadFirmware, +1),
        to(P::RemoveVELQCover, -1)});
    // Labels stack in table order, so Label5 shows above Label3 here. No Next is created, so
    // `forward` is reached only if a subclass calls `moveTo` itself.
    pages.push_back({P::DownloadFirmware, "DownloadFirmware", true, false, true, kNext, Illustration::Unit,
        Beep::None,
        {{"Label1", {text(1052), productName(), text(1053)}}, {"Label2", {text(1054)}}, {"Label5", {text(1076)}},
            {"Label3", {text(1055), productName(), literal(".")}}, {"WarningLabel", {text(1061)}}},
        to(P::Final, +1), byProduct(P::KYVO2DIPSwitches, P::VELQDIPSwitches, -1)});
    // A download failure has no way forward; Previous goes back to DownloadFirmware at the same
    // step.
    pages.push_back({P::CommError2, "CommError2", false, false, true, kNext, Illustration::Warning, Beep::AfterShow,
        {{"Label1", {text(1059)}}}, std::nullopt, to(P::DownloadFirmware, 0)});
    // With no `forward`, the base `NextButton_Click` does nothing on the Finish button.
    pages.push_back({P::Final, "Final", true, true, true, kFinish, Illustration::Done, Beep::None,
        {{"Label1", {text(1058)}}, {"Label2", {text(1060)}}}, std::nullopt, to(P::DownloadFirmware, -1)});
    return pages;
}

} // namespace

// The table is built on the first call and shared by every later one. An id beyond the table makes
// `at` throw, and the assert catches an entry pushed out of enum order in debug builds.
const PageSpec& pageSpec(PageId id)
{
    static const std::vector<PageSpec> table = makePageTable();
    const PageSpec& spec = table.at(static_cast<size_t>(id));
    Q_ASSERT(spec.id == id);
    return spec;
}

// Widgets are created here but not laid out. `previous_` and `next_` stay null when the spec has
// no such button, so their accessors can return nullptr.
WizardPage::WizardPage(Firmware& firmware, PageId id)
    : firmware_(firmware)
    , spec_(pageSpec(id))
{
    setObjectName(QString::fromLatin1(spec_.name));
    setFixedSize(kWidth, kHeight);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    const QSize pictureSize(110, 250);
    // The illustration is drawn at the same size the label is fixed to, so the pixmap is never
    // scaled.
    picture_->setPixmap(QPixmap::fromImage(drawIllustration(spec_.picture, pictureSize)));
    picture_->setFixedSize(pictureSize);
    picture_->setAlignment(Qt::AlignTop);

    for (const LabelSpec& labelSpec : spec_.labels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(labelSpec.name));
        label->setWordWrap(true);
        // Plain text keeps table texts and product titles from being read as markup.
        label->setTextFormat(Qt::PlainText);
        // Labels are found later by object name; a name not in the spec gives nullptr from
        // `label`.
        labels_.insert(label->objectName(), label);
    }

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    if (spec_.hasPrevious) {
        previous_ = new QPushButton(this);
        previous_->setObjectName(QStringLiteral("Previous"));
        connect(previous_, &QPushButton::clicked, this, [this] { Previous_Click(); });
    }
    if (spec_.hasNext) {
        next_ = new QPushButton(this);
        next_->setObjectName(QStringLiteral("NextButton"));
        // As the default button, Next is pressed by the Enter key.
        next_->setDefault(true);
        connect(next_, &QPushButton::clicked, this, [this] { NextButton_Click(); });
    }
}

// Layout happens here rather than in the constructor, because a virtual `arrangeContent` called
// from a base constructor would never reach a subclass's version.
void WizardPage::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    body->addWidget(picture_, 0, Qt::AlignTop);
    content_ = new QVBoxLayout;
    body->addLayout(content_, 1);
    outer->addLayout(body, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    if (previous_ != nullptr)
        buttons->addWidget(previous_);
    if (next_ != nullptr)
        buttons->addWidget(next_);
    outer->addLayout(buttons);

    arrangeContent();
}

void WizardPage::arrangeContent()
{
    for (const LabelSpec& labelSpec : spec_.labels)
        content_->addWidget(label(QString::fromLatin1(labelSpec.name)));
    content_->addStretch(1);
}

// The caption is text 1015, plus " - ", text 1021 and the current step when the spec asks for it;
// at step 4 it ends in " 4".
void WizardPage::setCaption()
{
    QString caption = pageText(1015);
    if (spec_.stepInCaption)
        caption += QStringLiteral(" - ") + pageText(1021) + QLatin1Char(' ') + QString::number(firmware_.WizardStep);
    setWindowTitle(caption);
}

// Each label's text is built from its pieces in order. ComPortSelect's Label1, for instance, is
// text 1016, then the product title, then text 1017. The product is read at this call, so texts
// follow the product chosen before the page loads.
void WizardPage::setTexts()
{
    for (const LabelSpec& labelSpec : spec_.labels) {
        QString composed;
        for (const TextPiece& piece : labelSpec.pieces) {
            switch (piece.kind) {
            case TextPiece::Kind::Text:
                composed += pageText(piece.id);
                break;
            case TextPiece::Kind::ProductName:
                composed += ProductTitle(firmware_.settings.Product);
                break;
            case TextPiece::Kind::Literal:
                composed += QString::fromLatin1(piece.literal);
                break;
            }
        }
        label(QString::fromLatin1(labelSpec.name))->setText(composed);
    }
    cancel_->setText(pageText(1012));
    if (next_ != nullptr)
        next_->setText(pageText(spec_.nextCaption));
    if (previous_ != nullptr)
        previous_->setText(pageText(1014));
}

// The label is set first, so anyone receiving the signal already sees the new text on the label.
void WizardPage::showText(QLabel* label, const QString& text)
{
    label->setText(text);
    emit textShown(label, text);
}

// Texts are set before `setUpPage` so a page's set-up can replace or hide them. The page moves to
// the stored position before it is shown, and the spec's beep sounds either before or after
// showing.
void WizardPage::Form_Load()
{
    setCaption();
    setTexts();
    setUpPage();
    move(firmware_.storedPosition());
    if (spec_.beep == PageSpec::Beep::BeforeShow)
        firmware_.dialogs().beep(this);
    show();
    if (spec_.beep == PageSpec::Beep::AfterShow)
        firmware_.dialogs().beep(this);
}

// Only `Product == 1` selects the VELQ page; any other value, including unset ones, takes
// `otherProduct`.
PageId WizardPage::targetFor(const PageMove& move) const
{
    return firmware_.settings.Product == 1 ? move.velq : move.otherProduct;
}

// The current-page check drops clicks on a page that has been replaced or on a program that is
// ending. The step is cast back to the 16-bit `WizardStep`; on SelectFirmwareFile at step 3,
// Next's +1 leaves step 4. This page is unloaded only after its target is shown.
void WizardPage::moveTo(const PageMove& move, bool storePosition)
{
    if (!firmware_.isCurrent(*this))
        return;
    if (storePosition)
        firmware_.storePosition(*this);
    firmware_.WizardStep = static_cast<int16_t>(firmware_.WizardStep + move.stepChange);
    firmware_.showPage(targetFor(move));
    firmware_.unloadPage(*this);
}

// A page whose spec has no forward move ignores Next.
void WizardPage::NextButton_Click()
{
    if (spec_.forward)
        moveTo(*spec_.forward);
}

void WizardPage::Previous_Click()
{
    if (spec_.back)
        moveTo(*spec_.back);
}

// Cancel does not move to another page; it ends the program wherever the wizard stands.
void WizardPage::Cancel_Click()
{
    firmware_.End();
}

void WizardPage::closeEvent(QCloseEvent* event)
{
    // The page goes away only through the wizard's own moves; a close request
    // from the title bar is the operator's way out, like Cancel.
    event->ignore();
    Cancel_Click();
}

} // namespace romwright
