/*
 * Lets the user describe a signal by picking a kind and filling its boxes, or by typing its text,
 * and closes only on what parses. After construction data flows one way: the boxes are composed
 * into the recipe line, but typing in that line does not change the boxes. OK reads the recipe
 * line and the size, not the boxes. The kind list, the boxes and the composed text are all matched
 * to SignalKinds() by position, so they rely on its order.
 */
#include "dialogs/SignalDialog.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/FieldProblem.h"
#include "core/signals/SignalRecipe.h"

namespace {

// The shortest digits that read back as the same double, so 0.1 shows as 0.1 and a value copied
// from a term into a box loses nothing.
QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// What a box shows while empty: the default, or that a value is needed.
QString Placeholder(const TSignalParameter& p)
{
    if (p.required) return QStringLiteral("needed");
    // A NaN default stands for one that depends on the size and has no number to print, so it is
    // tested before Number is called.
    if (std::isnan(p.defaultValue)) return QCoreApplication::translate("TSignalDialog", "N/2 (default)");
    return Number(p.defaultValue) + QCoreApplication::translate("TSignalDialog", " (default)");
}

QString RangeTip(const TSignalParameter& p)
{
    const QString kind = p.whole ? QCoreApplication::translate("TSignalDialog", "a whole number") : QCoreApplication::translate("TSignalDialog", "a number");
    return QCoreApplication::translate("TSignalDialog", "%1: %2 %3 %4 to %5")
        .arg(QString::fromUtf8(p.meaning), kind, p.aboveMin ? QStringLiteral("above") : QStringLiteral("from"),
             Number(p.min), Number(p.max));
}

}  // namespace

TSignalDialog::TSignalDialog(const TSignalChoice& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Generate signal"));
    setObjectName(QStringLiteral("SignalDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    FKind = new QComboBox(this);
    FKind->setObjectName(QStringLiteral("CBSignalKind"));
    for (const TSignalKindInfo& info : SignalKinds())
        FKind->addItem(tr("%1 (%2-D)").arg(QLatin1String(info.name)).arg(info.dimensions));
    top->addRow(tr("Kind:"), FKind);
    layout->addLayout(top);
    FMeaning = new QLabel(this);
    FMeaning->setWordWrap(true);
    layout->addWidget(FMeaning);
    FParameters = new QFormLayout;
    layout->addLayout(FParameters);

    auto* bottom = new QFormLayout;
    FRecipe = new QLineEdit(current.recipe, this);
    FRecipe->setObjectName(QStringLiteral("ESignalRecipe"));
    FRecipe->setMinimumWidth(320);
    bottom->addRow(tr("Signal:"), FRecipe);
    auto* sums = new QLabel(tr("Type + between terms to average them, as photo+grating:kx=30,ky=20."), this);
    sums->setWordWrap(true);
    bottom->addRow(QString(), sums);
    FSize = new QLineEdit(current.size, this);
    FSize->setObjectName(QStringLiteral("ESignalSize"));
    FSize->setToolTip(tr("Samples per axis: any length up to %1 whose prime factors the engine transforms")
                          .arg(cMaxSignalSize));
    bottom->addRow(tr("Size (N):"), FSize);
    layout->addLayout(bottom);
    FProblem = MakeProblemLabel(this);
    layout->addWidget(FProblem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // accept is virtual, so this connection reaches the override below and its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The boxes start from the signal's first term, its text as given.
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(current.recipe);
    // Null when the text does not parse or has no terms; the dialog then opens on the first kind
    // with empty boxes, while the recipe line still holds the text as given.
    const TSignalTerm* first = recipe.value && !recipe.value->terms.empty() ? &recipe.value->terms.front() : nullptr;
    int index = 0;
    for (int i = 0; first && i < static_cast<int>(SignalKinds().size()); ++i)
        if (SignalKinds()[static_cast<std::size_t>(i)].kind == first->kind) index = i;
    // Set before the connection below is made: the handler would compose a one-term text and
    // overwrite a given sum such as photo+grating:kx=30,ky=20.
    FKind->setCurrentIndex(index);
    ShowKind(index, first);
    connect(FKind, &QComboBox::currentIndexChanged, this, [this](int chosen) {
        ShowKind(chosen, nullptr);
        ComposeRecipe();
    });
}

void TSignalDialog::ShowKind(int index, const TSignalTerm* term)
{
    while (FParameters->rowCount() > 0) FParameters->removeRow(0);
    // removeRow has deleted the boxes, so these pointers must go too before ComposeRecipe can read
    // them.
    FValues.clear();
    const TSignalKindInfo& info = SignalKinds()[static_cast<std::size_t>(index)];
    QString meaning = QString::fromUtf8(info.meaning);
    meaning[0] = meaning[0].toUpper();
    FMeaning->setText(meaning + (info.parameters.empty() ? tr(". No parameters.")
                                                                                 : QStringLiteral(".")));
    for (std::size_t i = 0; i < info.parameters.size(); ++i) {
        const TSignalParameter& p = info.parameters[i];
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("ESignal_%1").arg(QLatin1String(p.name)));
        box->setPlaceholderText(Placeholder(p));
        box->setToolTip(RangeTip(p));
        // Values are matched to parameters by position; one that the term leaves out keeps its box
        // empty, so the placeholder shows.
        if (term && term->kind == info.kind && i < term->values.size() && term->values[i])
            box->setText(Number(*term->values[i]));
        FParameters->addRow(QStringLiteral("%1 — %2:").arg(QLatin1String(p.name), QString::fromUtf8(p.meaning)), box);
        // textEdited fires for the user's typing but not for setText, so filling the boxes above
        // leaves the recipe line alone.
        connect(box, &QLineEdit::textEdited, this, [this] { ComposeRecipe(); });
        FValues.push_back(box);
    }
}

void TSignalDialog::ComposeRecipe()
{
    // The current index must be the kind whose boxes FValues holds, which is why the handler of
    // FKind calls ShowKind first.
    const TSignalKindInfo& info = SignalKinds()[static_cast<std::size_t>(FKind->currentIndex())];
    QStringList given;
    for (std::size_t i = 0; i < FValues.size(); ++i)
        if (!FValues[i]->text().trimmed().isEmpty())
            given << QStringLiteral("%1=%2").arg(QLatin1String(info.parameters[i].name), FValues[i]->text().trimmed());
    // Replaces the whole line, other terms included: kx=16 and ky=10 in the boxes of grating give
    // grating:kx=16,ky=10, and with all boxes blank the bare name stands without a colon.
    FRecipe->setText(given.isEmpty() ? QString(QLatin1String(info.name))
                                   : QStringLiteral("%1:%2").arg(QLatin1String(info.name), given.join(u',')));
}

TSignalChoice TSignalDialog::Choice() const
{
    return {FRecipe->text(), FSize->text()};
}

void TSignalDialog::accept()
{
    const TSignalChoice choice = Choice();
    for (QLineEdit* field : {FRecipe, FSize}) ShowFieldProblem(field, FProblem, {});
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(choice.recipe);
    if (!recipe.value) return ShowFieldProblem(FRecipe, FProblem, tr("The signal cannot be made: %1").arg(recipe.error));
    const TParsed<int> size = ParseSignalSize(choice.size);
    if (!size.value) return ShowFieldProblem(FSize, FProblem, tr("The signal cannot be made: %1").arg(size.error));
    // Needs both parsed values, so it comes last; a size can be valid by itself and still not suit
    // this recipe.
    if (const QString error = SignalSizeError(*recipe.value, *size.value); !error.isEmpty())
        return ShowFieldProblem(FSize, FProblem, tr("The signal cannot be made: %1").arg(error));
    QDialog::accept();
}
