// TForm1's line profile: View > Profile, the plot under the designed
// controls and the line it follows, marked on its image.
#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/ImageView.h"
#include "views/ProfilePlot.h"
#include "UnitMain_KEP.h"
#include "core/display/NearestScale.h"

namespace {

// Hands an image's mouse presses, moves and releases to the window, and
// lets them go on to the image.
class TProfileMouseFilter : public QObject {
public:
    TProfileMouseFilter(TImageView* image, std::function<void(TImageView*, const QMouseEvent&)> onMouse)
        : QObject(image), FImage(image), FOnMouse(std::move(onMouse))
    {
        image->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == FImage &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
            FOnMouse(FImage, *static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    TImageView* FImage;
    std::function<void(TImageView*, const QMouseEvent&)> FOnMouse;
};

// The profile's line over its image; it lets the mouse through. The line is
// placed when painted, so that it follows the image through a zoom, a pan
// or a resize of the window.
class TProfileMark : public QWidget {
public:
    explicit TProfileMark(QWidget* image) : QWidget(image)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(image->rect());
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
    if (record.dimensions == 0 || record.result.empty() || shown.isNull()) return {};
    const QRectF image = view.ImageRect();
    const int x = std::clamp(static_cast<int>(std::floor((at.x() - image.left()) / view.Scale())), 0, shown.width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor((at.y() - image.top()) / view.Scale())), 0, shown.height() - 1);
    // A 1-D signal is plotted one sample per column.
    const int columns = static_cast<int>(record.result[0].size());
    if (record.dimensions == 1) return {std::min(x, columns - 1), 0};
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
    return image.topLeft() + QPointF((bin.x() + 0.5) * shown.width() / n, (bin.y() + 0.5) * shown.height() / n) *
                                 view.Scale();
}

}  // namespace

void TForm1::CreateProfileMenu(QMenu* view)
{
    QMenu* profile = view->addMenu(QStringLiteral("&Profile"));
    auto* group = new QActionGroup(profile);
    const std::pair<QAction**, const char*> choices[] = {
        {&ActProfileNone, "&None"},
        {&ActProfileRow, "&Row (the row clicked)"},
        {&ActProfileColumn, "&Column (the column clicked)"},
        {&ActProfileLine, "&Line (drag with the right button)"},
    };
    for (const auto& [action, text] : choices) {
        *action = group->addAction(QString::fromUtf8(text));
        (*action)->setCheckable(true);
        profile->addAction(*action);
        connect(*action, &QAction::triggered, this, [this] { UpdateProfile(); });
    }
    ActProfileNone->setChecked(true);
    ActProfileNone->setObjectName(QStringLiteral("ActProfileNone"));
    ActProfileRow->setObjectName(QStringLiteral("ActProfileRow"));
    ActProfileColumn->setObjectName(QStringLiteral("ActProfileColumn"));
    ActProfileLine->setObjectName(QStringLiteral("ActProfileLine"));
}

void TForm1::CreateProfilePanel()
{
    ProfilePanel = new TProfilePlot(this);
    ProfilePanel->setObjectName(QStringLiteral("ProfilePanel"));
    ProfilePanel->hide();
    FProfileMarks[0] = new TProfileMark(Image1);
    FProfileMarks[1] = new TProfileMark(Image2);
    for (QWidget* mark : FProfileMarks) mark->hide();
    for (TImageView* image : {Image1, Image2})
        new TProfileMouseFilter(image, [this](TImageView* at, const QMouseEvent& event) { ProfileMouse(at, event); });
}

void TForm1::ProfileMouse(TImageView* image, const QMouseEvent& event)
{
    const QPoint bin = BinAt(FCore.LastRun, *image, event.position().toPoint());
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
        FProfileLine = {image, bin, bin, false};
    } else if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::RightButton) {
        FProfileLine = {image, bin, bin, true};
        ActProfileLine->setChecked(true);
    } else if (event.type() == QEvent::MouseMove && FProfileLine.dragging && FProfileLine.image == image) {
        FProfileLine.to = bin;
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::RightButton) {
        FProfileLine.dragging = false;
    } else {
        return;
    }
    UpdateProfile();
}

void TForm1::UpdateProfile()
{
    const TRunRecord& record = FCore.LastRun;
    const bool shown = !ActProfileNone->isChecked() && record.dimensions != 0 && !record.result.empty();
    for (QWidget* mark : FProfileMarks) mark->hide();
    if (!shown) {
        ShowProfilePanel(false);
        return;
    }
    TImageView* const image = FProfileLine.image ? FProfileLine.image : Image2;
    if (image == Image1 && !FCore.InputShowsLastRun) {
        ShowProfilePanel(false);
        return;
    }
    const TProfileImage which = image == Image1 ? TProfileImage::Input : TProfileImage::Output;
    // Before any click: the middle row or column, the origin's when re-centred.
    const int middle = static_cast<int>(record.result.size()) / 2;
    const QPoint through = FProfileLine.image ? FProfileLine.to : QPoint(middle, middle);
    const int columns = static_cast<int>(record.result[0].size());
    const int rows = static_cast<int>(record.result.size());
    const QPoint at(std::min(through.x(), columns - 1), std::min(through.y(), rows - 1));

    // Where the line lies in the view, asked again whenever it is painted.
    enum class TLineKind { Row, Column, Segment } kind = TLineKind::Segment;
    const QPoint from = FProfileLine.image ? FProfileLine.from : at;
    if (ActProfileRow->isChecked() || record.dimensions == 1) {
        ProfilePanel->SetProfile(RowProfile(record, which, at.y()));
        kind = TLineKind::Row;
    } else if (ActProfileColumn->isChecked()) {
        ProfilePanel->SetProfile(ColumnProfile(record, which, at.x()));
        kind = TLineKind::Column;
    } else {
        ProfilePanel->SetProfile(SegmentProfile(record, which, from, at));
    }
    if (record.dimensions == 2) {
        static_cast<TProfileMark*>(FProfileMarks[image == Image1 ? 0 : 1])->Show([this, image, kind, from, at] {
            const TRunRecord& shown = FCore.LastRun;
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
    ShowProfilePanel(true);
}

void TForm1::ShowProfilePanel(bool visible)
{
    if (ProfilePanel->isVisible() == visible) return;
    ShowPanel(ProfilePanel, visible ? ProfilePanel->height() : 0);
}
