# Fails when a file includes a layer above its own. The layers, lowest first:
#   engine <- core <- ui <- plot, dialogs <- main
# with image (the picture, its files and the Qt conversions, Qt Gui only) under ui;
# and engine and core include no Qt header at all.
# Run as: cmake -DSOURCE_DIR=... -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_engine engine)
set(allowed_core engine core)
set(allowed_image engine core image)
set(allowed_ui engine core image ui)
set(allowed_plot engine core image ui plot)
set(allowed_dialogs engine core ui dialogs)
set(allowed_main engine core image ui plot dialogs main)
set(project_folders engine core image ui plot dialogs main tools tests bench fuzz)

set(failures "")
foreach(layer engine core image ui plot dialogs main)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(target IN_LIST project_folders AND NOT target IN_LIST allowed_${layer})
          list(APPEND failures "${shown}: ${line}")
        endif()
      endif()
      if(layer MATCHES "^(engine|core)$" AND line MATCHES "#[ \t]*include[ \t]*<Q")
        list(APPEND failures "${shown} (no Qt here): ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " shown)
  message(FATAL_ERROR "Includes against the layers:\n  ${shown}")
endif()
