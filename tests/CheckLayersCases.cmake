# Holds CheckLayers.cmake to its rules: each case is a tree of one file with one include, and
# the check must refuse it or let it pass as the case says.
# Run as: cmake -DCHECK=.../CheckLayers.cmake -DWORK_DIR=... -P CheckLayersCases.cmake
cmake_minimum_required(VERSION 3.25)
set(cases
  "refuse|core/Bad.h|#include \"analysis/Zeros.h\""
  "refuse|engine/Bad.cpp|#include \"analysis/Findings.h\""
  "refuse|analysis/Bad.h|#include \"ui/Texts.h\""
  "refuse|analysis/Bad.cpp|#include \"image/ImageCanvas.h\""
  "refuse|image/Bad.cpp|#include \"ui/Texts.h\""
  "refuse|analysis/Bad.cpp|#include \"main/Windows.h\""
  "refuse|image/Bad.cpp|#include \"analysis/Trace.h\""
  "refuse|core/Bad.h|  #  include \"ui/Fonts.h\""
  "refuse|analysis/Bad.cpp|#include <QString>"
  "refuse|core/Bad.cpp|#include <QObject>"
  "refuse|engine/Bad.h|#include <QtCore/QString>"
  "pass|analysis/Good.cpp|#include \"core/PlotTypes.h\""
  "pass|analysis/Good.h|#include \"engine/Unit2.h\""
  "pass|analysis/Good.h|#include <vector>"
  "pass|ui/Good.h|#include \"analysis/Trace.h\""
  "pass|plot/Good.cpp|#include \"analysis/ValueTable.h\""
  "pass|dialogs/Good.cpp|#include \"analysis/Findings.h\""
  "pass|main/Good.cpp|#include \"analysis/AnalysisJob.h\""
  "pass|ui/Good.h|#include <QWidget>"
  "pass|ui/Good.cpp|#include \"image/QtText.h\""
)

set(wrong "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 expected)
  list(GET fields 1 file)
  list(GET fields 2 include)
  set(tree "${WORK_DIR}/case-${index}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "${include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    set(got pass)
  else()
    set(got refuse)
  endif()
  if(NOT got STREQUAL expected)
    list(APPEND wrong "${file}: ${include} (${got}, not ${expected})")
  endif()
  file(REMOVE_RECURSE "${tree}")
  math(EXPR index "${index} + 1")
endforeach()

if(wrong)
  list(JOIN wrong "\n  " shown)
  message(FATAL_ERROR "The layers check judged wrongly:\n  ${shown}")
endif()
