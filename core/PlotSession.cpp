#include "core/PlotSession.h"

PlotSession Session;
