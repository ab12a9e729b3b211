/*
 * Shows the list of lessons and leads the user through one in three steps: a first run, a question
 * about it, and the answer with a measured claim. FLesson (-1 for none), FStep and FChoice hold
 * where the user is; Start, Next, Back and Choose change them, and ShowStep fills the page from
 * them and requests the step's run through runRequested. The run's continuation measures the claim
 * if that answer is still on show. ShowList, ShowStep and ShowClaim call Fit, which sizes the
 * panel and has TWindowPanels show it.
 */
#include "lessons/LessonPanel.h"

#include <QAction>
#include <QEvent>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/lessons/Lessons.h"
#include "core/run/PictureRun.h"
#include "core/run/RunStages.h"
#include "panels/WindowPanels.h"
#include "settings/RememberedSettings.h"

namespace {

// The choice buttons are made once and shared by the lessons, so a question may have at most this
// many choices: Choose and ShowStep look up a button for an index below it.
constexpr int cMaxChoices = 4;

QLabel* WrappedLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // Wrapping makes the height depend on the width, which is why Fit asks the page for its height
    // at a given width.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QToolButton* CloseButton(QWidget* parent)
{
    auto* close = new QToolButton(parent);
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QObject::tr("Close the lessons"));
    close->setAutoRaise(true);
    return close;
}

}  // namespace

TLessonPanel::TLessonPanel(QWidget* window, TWindowPanels* panels, TRememberedSettings* remembered)
    : QFrame(window), FWindow(window), FPanels(panels), FRemembered(remembered)
{
    setObjectName(QStringLiteral("LessonPanel"));
    ColourPanel(this, QColor(235, 245, 255));
    // One page shows at a time, and the panel is as tall as it needs.
    FListPage = MakeListPage();
    FLessonPage = MakeLessonPage();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 6);
    layout->addWidget(FListPage);
    layout->addWidget(FLessonPage);
    ActLessons = new QAction(tr("&Lessons…"), this);
    ActLessons->setObjectName(QStringLiteral("ActLessons"));
    ActLessons->setStatusTip(tr("Short lessons that ask what a spectrum will do before they show it"));
    connect(ActLessons, &QAction::triggered, this, &TLessonPanel::ShowList);
    // Its text wraps at the window's width: a wider or narrower window, another height.
    window->installEventFilter(this);
    // Stays hidden until Fit has it shown; until then the event filter ignores the window's
    // resizes.
    hide();
}

bool TLessonPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Compares widths because only the width changes how the text wraps. A resize in height alone,
    // such as one that follows from the panel's own new height, does not fit it again.
    if (watched == FWindow && event->type() == QEvent::Resize && isVisible() && FWindow->width() != FFittedWidth) Fit();
    return QFrame::eventFilter(watched, event);
}

QWidget* TLessonPanel::MakeListPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("<b>Lessons.</b> Each shows a signal, asks what a change to it will do to the "
                                 "spectrum, then shows it and says why."),
                              page),
                   1);
    QToolButton* close = CloseButton(page);
    close->setObjectName(QStringLiteral("BCloseLessonList"));
    connect(close, &QToolButton::clicked, this, &TLessonPanel::Close);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);
    FList = new QListWidget(page);
    FList->setObjectName(QStringLiteral("LessonList"));
    // Rows are added in the order of Lessons(), so a row number is a lesson's index and goes to
    // Start unchanged, while the text counts from 1.
    for (std::size_t i = 0; i < Lessons().size(); ++i)
        FList->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(Lessons()[i].title));
    FList->setCurrentRow(0);
    // Six rows and the frame: rows of 20 pixels with a frame of 1 make 122. Longer lists scroll.
    FList->setFixedHeight(FList->sizeHintForRow(0) * 6 + 2 * FList->frameWidth());
    connect(FList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Start(FList->row(item)); });
    layout->addWidget(FList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* start = new QPushButton(tr("Start"), page);
    start->setObjectName(QStringLiteral("BStartLesson"));
    // With no row selected currentRow is -1, which becomes the first lesson; Start refuses that
    // too when there are none.
    connect(start, &QPushButton::clicked, this, [this] { Start(std::max(0, FList->currentRow())); });
    buttons->addWidget(start);
    layout->addLayout(buttons);
    return page;
}

// Builds the page's widgets once, mostly without text. ShowStep fills them and decides which are
// visible or enabled at each step, so a new widget that depends on the step needs its line there
// as well.
QWidget* TLessonPanel::MakeLessonPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    LTitle = new QLabel(page);
    LTitle->setObjectName(QStringLiteral("LLessonTitle"));
    QFont bold = LTitle->font();
    bold.setBold(true);
    LTitle->setFont(bold);
    top->addWidget(LTitle, 1);
    LStep = new QLabel(page);
    LStep->setObjectName(QStringLiteral("LLessonStep"));
    top->addWidget(LStep);
    QToolButton* close = CloseButton(page);
    close->setObjectName(QStringLiteral("BCloseLesson"));
    connect(close, &QToolButton::clicked, this, &TLessonPanel::Close);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);
    LText = WrappedLabel(page, "LLessonText");
    layout->addWidget(LText);
    FChoices = new QButtonGroup(this);
    for (int i = 0; i < cMaxChoices; ++i) {
        auto* choice = new QRadioButton(page);
        choice->setObjectName(QStringLiteral("RBLessonChoice%1").arg(ChoiceLetter(i)));
        // The button's id is the choice's index, by which Choose and ShowStep find it again.
        FChoices->addButton(choice, i);
        layout->addWidget(choice);
        // A to D choose while the panel has the focus.
        auto* key = new QShortcut(QKeySequence(QString(ChoiceLetter(i))), page);
        // Limited to the page and its children, so a letter typed elsewhere in the window is not
        // taken. This is also why ShowStep puts the focus on a widget of the page.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { Choose(i); });
    }
    // idClicked comes from the user's clicks and not from setChecked, so Choose can check the
    // button without being called again.
    connect(FChoices, &QButtonGroup::idClicked, this, &TLessonPanel::Choose);
    LVerdict = WrappedLabel(page, "LLessonVerdict");
    LVerdict->setFont(bold);
    layout->addWidget(LVerdict);
    LClaim = WrappedLabel(page, "LLessonClaim");
    layout->addWidget(LClaim);
    auto* buttons = new QHBoxLayout;
    auto* list = new QPushButton(tr("All lessons"), page);
    list->setObjectName(QStringLiteral("BLessonList"));
    connect(list, &QPushButton::clicked, this, &TLessonPanel::ShowList);
    buttons->addWidget(list);
    buttons->addStretch();
    BBack = new QPushButton(tr("Back"), page);
    BBack->setObjectName(QStringLiteral("BLessonBack"));
    connect(BBack, &QPushButton::clicked, this, &TLessonPanel::Back);
    buttons->addWidget(BBack);
    BNext = new QPushButton(page);
    BNext->setObjectName(QStringLiteral("BLessonNext"));
    connect(BNext, &QPushButton::clicked, this, &TLessonPanel::Next);
    buttons->addWidget(BNext);
    layout->addLayout(buttons);
    // Qt tells the main Return key from the keypad's Enter, so each needs a shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* key = new QShortcut(keys, page);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this] {
            // The shortcut bypasses the button, so it has to respect the button's disabled state
            // itself.
            if (BNext->isEnabled()) Next();
        });
    }
    return page;
}

void TLessonPanel::ShowList()
{
    // With no lesson, Next, Back and Choose do nothing, and the claim of a run still in progress
    // is dropped when it ends.
    FLesson = -1;
    // The lesson page must be hidden before Fit, which picks the page to measure by that.
    FLessonPage->hide();
    FListPage->show();
    Fit();
    FList->setFocus();
}

void TLessonPanel::Start(int lesson)
{
    if (lesson < 0 || lesson >= static_cast<int>(Lessons().size())) return;
    // Sent after the range check and before the state changes, once for each lesson begun,
    // including those reached through Next.
    emit started();
    FLesson = lesson;
    FStep = TStep::First;
    // Forgets the choice made in the lesson before, which would otherwise show as checked and
    // enable Next at once.
    FChoice = -1;
    FListPage->hide();
    FLessonPage->show();
    ShowStep();
}

void TLessonPanel::Next()
{
    if (FLesson < 0) return;
    switch (FStep) {
    case TStep::First:
        FStep = TStep::Question;
        break;
    case TStep::Question:
        // Without a choice there is no verdict to give. ShowStep's Answer case relies on this, as
        // it turns FChoice into a letter.
        if (FChoice < 0) return;
        FStep = TStep::Answer;
        break;
    case TStep::Answer:
        // Of five lessons the last has index 4, and 4 + 1 is not below 5, so the list is shown.
        if (FLesson + 1 < static_cast<int>(Lessons().size()))
            Start(FLesson + 1);
        else
            ShowList();
        // Returns instead of going on to ShowStep: Start has already shown its step, and after
        // ShowList FLesson is -1, which must not index Lessons().
        return;
    }
    ShowStep();
}

void TLessonPanel::Back()
{
    if (FLesson < 0 || FStep == TStep::First) return;
    // FChoice is kept, so going back from the answer shows the question with the choice still
    // checked and open to change.
    FStep = FStep == TStep::Answer ? TStep::Question : TStep::First;
    ShowStep();
}

void TLessonPanel::Choose(int choice)
{
    // The letter shortcuts belong to the page and not to the question, so a letter can arrive at
    // the other steps too.
    if (FLesson < 0 || FStep != TStep::Question) return;
    // With three choices the key D still arrives here, as index 3, and is refused.
    if (choice < 0 || choice >= Lessons()[FLesson].question.choices.size()) return;
    FChoice = choice;
    // A click has checked the button already; a shortcut has not.
    FChoices->button(choice)->setChecked(true);
    FChoices->button(choice)->setFocus();
    BNext->setEnabled(true);
}

void TLessonPanel::Close()
{
    // Cleared even when the panel is hidden, so a run that ends later adds no claim and does not
    // bring the panel back through Fit.
    FLesson = -1;
    if (isVisible()) FPanels->Show(this, 0);
}

// Needs a valid FLesson. It sets everything that differs between steps, whichever step came
// before, so Back and Next need no cleanup of their own.
void TLessonPanel::ShowStep()
{
    const TLesson& lesson = Lessons()[FLesson];
    const bool questionShown = FStep == TStep::Question;
    LTitle->setText(tr("Lesson %1 of %2: %3").arg(FLesson + 1).arg(Lessons().size()).arg(lesson.title));
    // The number shown is the enumerator's value plus one, so TStep must list its steps in the
    // order they are walked.
    LStep->setText(tr("step %1 of 3").arg(static_cast<int>(FStep) + 1));
    const QStringList& choices = lesson.question.choices;
    for (int i = 0; i < cMaxChoices; ++i) {
        QAbstractButton* button = FChoices->button(i);
        button->setVisible(questionShown && i < choices.size());
        if (i < choices.size()) button->setText(QStringLiteral("%1   %2").arg(ChoiceLetter(i), choices[i]));
    }
    // An exclusive group does not let its checked button be unchecked, so a new lesson would open
    // with the old choice marked. With FChoice at -1 no id matches and all are cleared.
    FChoices->setExclusive(false);
    for (QAbstractButton* button : FChoices->buttons()) button->setChecked(FChoices->id(button) == FChoice);
    FChoices->setExclusive(true);
    LVerdict->setVisible(FStep == TStep::Answer);
    LClaim->setVisible(FStep == TStep::Answer);
    BBack->setEnabled(FStep != TStep::First);
    // The question holds Next back until Choose enables it, unless a choice is left from an
    // earlier visit.
    BNext->setEnabled(FStep != TStep::Question || FChoice >= 0);
    switch (FStep) {
    case TStep::First:
        LText->setText(lesson.firstText);
        BNext->setText(tr("Next"));
        Run(lesson.first, false);
        break;
    case TStep::Question:
        LText->setText(lesson.question.text);
        BNext->setText(tr("Show the answer"));
        Run(lesson.first, false);
        break;
    case TStep::Answer: {
        const int right = lesson.question.answer;
        const QString answer = QStringLiteral("%1, “%2”").arg(ChoiceLetter(right), choices[right]);
        LVerdict->setText(FChoice == right
                              ? tr("Right: %1.").arg(answer)
                              : tr("Not quite: you chose %1. The answer is %2.").arg(ChoiceLetter(FChoice), answer));
        LText->setText(lesson.answerText);
        LClaim->clear();  // measured once the run is shown
        BNext->setText(FLesson + 1 < static_cast<int>(Lessons().size()) ? tr("Next lesson") : tr("All lessons"));
        Run(lesson.answer, true);
        break;
    }
    }
    FListPage->hide();
    FLessonPage->show();
    Fit();
    // Where the keys act: the choices until one is made (Next is disabled), else Next.
    if (questionShown)
        FChoices->button(std::max(FChoice, 0))->setFocus();
    else
        BNext->setFocus();
}

void TLessonPanel::Run(const TLessonRun& run, bool answer)
{
    // Every step runs what it speaks of, even when the step before showed
    // the same: the user may have run something else meanwhile, or the run
    // may have failed. A lesson's pictures are small; it costs a moment.
    const int request = ++FRunRequest;
    // Comes before the request, with ExampleShown as its counterpart in the continuation below.
    FRemembered->ExampleStarting();
    // The photograph the window's runs read, which the claim is measured on too.
    auto photograph = std::make_shared<QString>();
    // Captures by value, since the window may call it after this method has returned. It notes the
    // file in the shared string, which the continuation reads, so it has to run first.
    const auto adjust = [run, photograph](TRunSettings& settings) {
        *photograph = settings.file;
        // A lesson without a maker must have a recipe that parses, because the value is used
        // directly.
        if (!run.make) settings.signal = *ParseSignalRecipe(run.signal).value;
        settings.signalSize = run.size;
        settings.window = run.window;
        // Padding, reordering and the inverse are set as well, so that what the user last chose
        // does not alter the spectrum the text describes.
        settings.padding = {};
        settings.reorder = true;
        settings.invFFT = false;
        settings.kind = run.kind;
        settings.mapping = run.mapping;
    };
    TMadeRun made;
    if (run.make) {
        made.make = [run](const TRunSettings& settings) {
            TSamples samples = LessonSamples(run, settings.file);
            // A single row of samples is a signal, more rows a picture. The count is read here,
            // before the samples are moved away on the next line.
            TRunData data(settings, samples.size() == 1 ? 1 : 2);
            data.samples = std::move(samples);
            return RunMadeSignal(std::move(data));
        };
        made.summary = [caption = run.caption](const TRunSettings&, const TPictureRun&) { return caption; };
    }
    // Both tests are needed. Going back from request 7 starts request 8, so 7 no longer matches;
    // closing the panel starts no run, and then only FLesson at -1 tells.
    made.then = [this, request, answer, photograph] {
        FRemembered->ExampleShown();
        // Unless the lesson went on while it ran.
        if (answer && request == FRunRequest && FLesson >= 0 && FStep == TStep::Answer) ShowClaim(*photograph);
    };
    emit runRequested(adjust, made);
}

void TLessonPanel::ShowClaim(const QString& photograph)
{
    // Measured on the file noted when the run's settings were adjusted, not on whatever the window
    // may have open by now.
    const TLessonClaim claim = Lessons()[FLesson].claim(photograph);
    LClaim->setText(claim.holds ? tr("Measured: %1").arg(claim.text)
                                : tr("Measured: %1 These numbers do not bear the lesson out.").arg(claim.text));
    // The claim was empty when the step was fitted, so its text needs room now.
    Fit();
}

// Chooses the page by isHidden, which tells what was hidden explicitly: isVisible would be false
// for both pages while the panel itself is not shown yet.
void TLessonPanel::Fit()
{
    // As tall as the page shown needs at the window's width, and no taller:
    // the wrapped labels' own minimum would keep the window tall after a long step.
    QWidget* page = FLessonPage->isHidden() ? FListPage : FLessonPage;
    // Drops the layout's cached sizes, so that texts just set and widgets just shown or hidden are
    // measured.
    page->layout()->invalidate();
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * frameWidth();
    // In a window 800 wide, with margins of 8 and 4 and a frame of 1, the page gets 786. A page
    // height of 120 then makes the panel 120 + 4 + 6 + 2 = 132.
    const int width = FWindow->width() - margins.left() - margins.right() - frame;
    const int pageHeight = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    const int wanted = pageHeight + margins.top() + margins.bottom() + frame;
    // Noted before the height changes, so that a window resize caused by it finds the width
    // already fitted and does not come back here.
    FFittedWidth = FWindow->width();
    setFixedHeight(wanted);
    FPanels->Show(this, wanted);
}
