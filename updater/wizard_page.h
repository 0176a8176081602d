// The page template every wizard page is built on: a fixed-size window with a
// picture at the left, its texts, a separator line and the buttons Cancel
// (bottom left), Previous and Next (bottom right). A page's caption shows the
// step number; its moves forward and back come from one table per page.
#ifndef UPDATER_WIZARD_PAGE_H
#define UPDATER_WIZARD_PAGE_H

#include "illustrations.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace romwright {

class Firmware;

enum class PageId {
    frmMain,
    ChooseProduct,
    ComPortSelect,
    SelectFirmwareFile,
    ErrorInFile,
    CloseSoftwareKYVO2,
    CloseSoftwareVELQ,
    CheckFirmwareVersion,
    CommError,
    TurnOffKYVO2,
    TurnOffVELQ,
    RemoveKYVO2Cover,
    RemoveVELQCover,
    KYVO2DIPSwitches,
    VELQDIPSwitches,
    DownloadFirmware,
    CommError2,
    Final,
};

// A move to another page: the page for product 1 (the VELQ) or for any other
// product, and the change of the step number.
struct PageMove {
    PageId otherProduct;
    PageId velq;
    int stepChange;
};

// One piece of a label's text: a string-table text, the product's name, or a
// few literal characters.
struct TextPiece {
    enum class Kind { Text, ProductName, Literal };
    Kind kind;
    int id = 0;
    const char* literal = nullptr;
};

struct LabelSpec {
    const char* name;
    std::vector<TextPiece> pieces;
};

struct PageSpec {
    PageId id;
    const char* name;
    bool stepInCaption;
    bool hasNext;
    bool hasPrevious;
    int nextCaption;           // text number of NextButton's caption
    Illustration picture;
    enum class Beep { None, BeforeShow, AfterShow } beep;
    std::vector<LabelSpec> labels;
    std::optional<PageMove> forward;
    std::optional<PageMove> back;
};

const PageSpec& pageSpec(PageId id);

class WizardPage : public QWidget {
    Q_OBJECT
public:
    // The page's client area: 6765 by 5100 twips at 15 twips per pixel.
    static constexpr int kWidth = 451;
    static constexpr int kHeight = 340;

    WizardPage(Firmware& firmware, PageId id);

    PageId id() const { return spec_.id; }
    const PageSpec& spec() const { return spec_; }
    Firmware& firmware() const { return firmware_; }

    QPushButton* NextButton() const { return next_; }
    QPushButton* Previous() const { return previous_; }
    QPushButton* Cancel() const { return cancel_; }
    QLabel* label(const QString& name) const { return labels_.value(name); }

    // Places the page's widgets; runs once, before Form_Load.
    void build();
    // Caption, texts, the page's own set-up, the stored position, then shown.
    virtual void Form_Load();

    virtual void NextButton_Click();
    virtual void Previous_Click();
    virtual void Cancel_Click();

    // Shows a text on one of the page's labels. A running dialogue changes its
    // status line many times a second, faster than a screen shows it; the
    // signal lets whoever follows the page see every text in turn.
    void showText(QLabel* label, const QString& text);

signals:
    void textShown(QLabel* label, const QString& text);

protected:
    // Where the texts and the page's own controls go, top to bottom.
    QVBoxLayout* content() const { return content_; }
    // Lays out the texts and controls; the default stacks the labels.
    virtual void arrangeContent();
    // The page's own set-up of Form_Load (lists, preselection, hidden lines).
    virtual void setUpPage() {}
    void setCaption();
    void setTexts();

    // The move of the table: stores the position when asked, changes the step,
    // shows the target and unloads this page. A page that is no longer the
    // wizard's current one (or a program that is ending) moves nowhere.
    void moveTo(const PageMove& move, bool storePosition = true);
    PageId targetFor(const PageMove& move) const;

    // The title-bar close acts as Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    Firmware& firmware_;
    const PageSpec& spec_;
    QLabel* picture_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QMap<QString, QLabel*> labels_;
};

} // namespace romwright

#endif
