// The demo's two images as the window shows them, each with its axes, its
// colour bar (a 1-D plot: its value axis) and the caption of its scale in
// real units, under the demo's caption: annotated.png of --annotate.
#pragma once

#include <QImage>
#include <vector>

#include "core/display/ColourMap.h"
#include "core/display/ShownImage.h"
#include "core/run/DemoCore.h"

// The output as the annotated picture shows it: its image in the colour map
// and its colour bar, made from the run's complex values (a 1-D run: both
// plots' values too); a caller that lets those go first makes this before.
struct TShownOutput {
    QImage image;
    TColourBar colours;
    std::vector<double> inputPlot, outputPlot;  // PlotValues; empty for 2-D
};
TShownOutput ShownOutput(const TDemoCore& demo, TColourMap map);

// Needs a QGuiApplication: it draws text.
QImage AnnotatedPicture(const TDemoCore& demo, const TShownOutput& output);
inline QImage AnnotatedPicture(const TDemoCore& demo, TColourMap map = TColourMap::Grey)
{
    return AnnotatedPicture(demo, ShownOutput(demo, map));
}
