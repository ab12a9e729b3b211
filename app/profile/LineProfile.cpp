/*
 * Turns mouse positions on two image views into bins of the last run and plots the values along
 * the row, column or segment they pick. The event filter hands presses, moves and releases to
 * Mouse, which records them in FLine and calls Update; the menu's actions trigger Update too.
 * Update reads FLine, the checked action and the run afresh, gives the panel its profile and hands
 * the mark over that image a function that works out the line at each paint. FLine is kept in
 * bins, not pixels, so a zoom or pan leaves it valid.
 */
#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/display/NearestScale.h"
#include "core/display/Profile.h"
#include "core/run/DemoCore.h"
#include "panels/WindowPanels.h"
#include "profile/LineProfile.h"
#include "profile/ProfilePlot.h"
#include "views/ImageView.h"

namespace {

// The profile's line over its image; it lets the mouse through. The line is
// placed when painted, so that it follows the image through a zoom, a pan
// or a resize of the window.
class TProfileMark : public QWidget {
public:
    explicit TProfileMark(QWidget* image) : QWidget(image)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(image->rect());
        // The mark is in no layout, so it watches its parent's resize events to keep covering it;
        // eventFilter returns false and the image still gets them.
        image->installEventFilter(this);
    }
    // `line` gives the line in view pixels; a null line draws nothing.
    void Show(std::function<QLineF()> line)
    {
        FLine = std::move(line);
        setGeometry(parentWidget()->rect());
        show();
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        const QLineF line = FLine ? FLine() : QLineF();
        if (line.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Dark and light dashes: seen on black and on white.
        painter.setPen(QPen(QColor(255, 160, 0), 1));
        painter.drawLine(line);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(line);
    }

private:
    std::function<QLineF()> FLine;
};

// The bin of the run's data under a point of the view, at its zoom; a
// point beside the image takes the nearest pixel inside.
QPoint BinAt(const TRunRecord& record, const TImageView& view, QPoint at)
{
    const QImage& shown = view.Image();
    // Without data or a picture the answer is bin (0, 0); this also keeps the clamps below from an
    // upper bound of -1 and result[0] from an empty array.
    if (record.dimensions == 0 || record.result.empty() || shown.isNull()) return {};
    const QRectF image = view.ImageRect();
    // With the image's left edge at 10 and a scale of 2, x = 37 gives 13.5 and so pixel 13; x = 4
    // gives -3 and is held at 0.
    const int x = std::clamp(static_cast<int>(std::floor((at.x() - image.left()) / view.Scale())), 0, shown.width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor((at.y() - image.top()) / view.Scale())), 0, shown.height() - 1);
    // A 1-D signal is plotted one sample per column.
    const int columns = static_cast<int>(record.result[0].size());
    if (record.dimensions == 1) return {std::min(x, columns - 1), 0};
    // The row count stands for both sides, so 2-D data is taken to be square.
    const int n = static_cast<int>(record.result.size());
    return {NearestSource(x, shown.width(), n), NearestSource(y, shown.height(), n)};
}

// The centre of a bin in the view, at its zoom.
QPointF ViewPoint(const TRunRecord& record, const TImageView& view, QPointF bin)
{
    const QRectF image = view.ImageRect();
    const QImage& shown = view.Image();
    if (record.dimensions == 1) return {image.left() + (bin.x() + 0.5) * view.Scale(), image.center().y()};
    const double n = static_cast<double>(record.result.size());
    // With n = 256 and a picture 512 pixels wide at scale 1, bin 10 has its centre at 10.5 * 2 =
    // 21 pixels from the left edge.
    return image.topLeft() + QPointF((bin.x() + 0.5) * shown.width() / n, (bin.y() + 0.5) * shown.height() / n) *
                                 view.Scale();
}

}  // namespace

TLineProfile::TLineProfile(QWidget* window, TImageView* input, TImageView* output, const TDemoCore& core,
                           TWindowPanels* panels)
    : QObject(window), FInput(input), FOutput(output), FCore(core), FPanels(panels)
{
    CreateMenu(window);
    FPanel = new TProfilePlot(window);
    FPanel->setObjectName(QStringLiteral("ProfilePanel"));
    FPanel->hide();
    FMarks[0] = new TProfileMark(FInput);
    FMarks[1] = new TProfileMark(FOutput);
    for (QWidget* mark : FMarks) mark->hide();
    for (TImageView* image : {FInput, FOutput}) image->installEventFilter(this);
}

void TLineProfile::CreateMenu(QWidget* window)
{
    FMenu = new QMenu(tr("&Profile"), window);
    auto* group = new QActionGroup(FMenu);
    const std::pair<QAction**, const char*> choices[] = {
        {&ActProfileNone, "&None"},
        {&ActProfileRow, "&Row (the row clicked)"},
        {&ActProfileColumn, "&Column (the column clicked)"},
        {&ActProfileLine, "&Line (drag with the right button)"},
    };
    for (const auto& [action, text] : choices) {
        *action = group->addAction(tr(text));
        (*action)->setCheckable(true);
        FMenu->addAction(*action);
        // triggered comes from the user's choice and not from setChecked, so checking an action in
        // code does not call Update.
        connect(*action, &QAction::triggered, this, &TLineProfile::Update);
    }
    ActProfileNone->setChecked(true);
    ActProfileNone->setObjectName(QStringLiteral("ActProfileNone"));
    ActProfileRow->setObjectName(QStringLiteral("ActProfileRow"));
    ActProfileColumn->setObjectName(QStringLiteral("ActProfileColumn"));
    ActProfileLine->setObjectName(QStringLiteral("ActProfileLine"));
}

bool TLineProfile::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse goes on to the image: a click also pans, a move also reads out.
    const QEvent::Type type = event->type();
    if ((watched == FInput || watched == FOutput) &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
        Mouse(static_cast<TImageView*>(watched), *static_cast<QMouseEvent*>(event));
    return false;
}

void TLineProfile::Mouse(TImageView* image, const QMouseEvent& event)
{
    const QPoint bin = BinAt(FCore.LastRun(), *image, event.position().toPoint());
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
        // Both ends are the clicked bin: a row or column goes through it, and with Line chosen the
        // segment shrinks to that one bin.
        FLine = {image, bin, bin, false};
    } else if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::RightButton) {
        FLine = {image, bin, bin, true};
        ActProfileLine->setChecked(true);
    } else if (event.type() == QEvent::MouseMove && FLine.dragging && FLine.image == image) {
        // A drag counts on the image where it began; since BinAt clamps, one that leaves the
        // picture ends at its nearest edge pixel.
        FLine.to = bin;
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::RightButton) {
        FLine.dragging = false;
    } else {
        // A plain hover ends here, without a new profile for each mouse move.
        return;
    }
    Update();
}

void TLineProfile::Update()
{
    const TRunRecord& record = FCore.LastRun();
    const bool shown = !ActProfileNone->isChecked() && record.dimensions != 0 && !record.result.empty();
    // Both marks go first, so the early returns leave none showing and a switch of image leaves no
    // old line behind.
    for (QWidget* mark : FMarks) mark->hide();
    if (!shown) {
        ShowPanel(false);
        return;
    }
    TImageView* const image = FLine.image ? FLine.image : FOutput;
    if (image == FInput && !FCore.InputShowsLastRun()) {
        ShowPanel(false);
        return;
    }
    const TProfileImage which = image == FInput ? TProfileImage::Input : TProfileImage::Output;
    // Before any click: the middle row or column, the origin's when re-centred.
    const int middle = static_cast<int>(record.result.size()) / 2;
    const QPoint through = FLine.image ? FLine.to : QPoint(middle, middle);
    const int columns = static_cast<int>(record.result[0].size());
    const int rows = static_cast<int>(record.result.size());
    // FLine may come from a larger run: bin 300 becomes 255 when the data now has 256 columns.
    const QPoint at(std::min(through.x(), columns - 1), std::min(through.y(), rows - 1));

    // Where the line lies in the view, asked again whenever it is painted.
    enum class TLineKind { Row, Column, Segment } kind = TLineKind::Segment;
    const QPoint from = FLine.image ? FLine.from : at;
    // A 1-D run gives its row profile whether Row, Column or Line is chosen.
    if (ActProfileRow->isChecked() || record.dimensions == 1) {
        FPanel->SetProfile(RowProfile(record, which, at.y()));
        kind = TLineKind::Row;
    } else if (ActProfileColumn->isChecked()) {
        FPanel->SetProfile(ColumnProfile(record, which, at.x()));
        kind = TLineKind::Column;
    } else {
        FPanel->SetProfile(SegmentProfile(record, which, from, at));
    }
    if (record.dimensions == 2) {
        // The function runs at paint time, perhaps after another run, so it captures bins and asks
        // for the record again instead of holding `record`; a run that is empty or not 2-D yields
        // a null line, which draws nothing.
        static_cast<TProfileMark*>(FMarks[image == FInput ? 0 : 1])->Show([this, image, kind, from, at] {
            const TRunRecord& shown = FCore.LastRun();
            if (shown.dimensions != 2 || shown.result.empty()) return QLineF();
            const QRectF area = image->ImageRect();
            const QPointF centre = ViewPoint(shown, *image, at);
            switch (kind) {
            case TLineKind::Row: return QLineF(area.left(), centre.y(), area.right(), centre.y());
            case TLineKind::Column: return QLineF(centre.x(), area.top(), centre.x(), area.bottom());
            case TLineKind::Segment: break;
            }
            return QLineF(ViewPoint(shown, *image, from), centre);
        });
    }
    ShowPanel(true);
}

void TLineProfile::ShowPanel(bool visible)
{
    // Update calls this at every step of a drag; an unchanged state must not resize the window
    // again.
    if (FPanel->isVisible() == visible) return;
    // The plot fixes its height in its constructor, so height() is right even while the panel is
    // hidden.
    FPanels->Show(FPanel, visible ? FPanel->height() : 0);
}
