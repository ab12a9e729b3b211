// The demo's two images as the window shows them, each with its axes, its
// colour bar (a 1-D plot: its value axis) and the caption of its scale in
// real units, under the demo's caption: annotated.png of --annotate.
#pragma once

#include <QImage>

#include "core/display/ColourMap.h"
#include "core/run/DemoCore.h"

// Needs a QGuiApplication: it draws text.
QImage AnnotatedPicture(const TDemoCore& demo, TColourMap map = TColourMap::Grey);
