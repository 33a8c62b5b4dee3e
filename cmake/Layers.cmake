# Layers: every folder under src/ is a library that sees only its own headers and those of the
# libraries it links. Each library gets an include directory of its own that holds links to just
# its own folder; linking another layer adds that layer's directory. So an #include of a folder
# the library does not link is not found, and a wrong include fails the build.
#
#   add_layer(<target> <folder under src> [LINK <layer or library>...] [PRIVATE_LINK ...]
#             [FILES <file under src>...])
# FILES adds single files at the top of src/ (their headers are linked into the view as well).

function(add_layer target folder)
  cmake_parse_arguments(LAYER "" "" "LINK;PRIVATE_LINK;FILES" ${ARGN})
  set(src_dir ${PROJECT_SOURCE_DIR}/src)
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  set(sources)
  if(folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src_dir}/${folder}/*.cpp)
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${src_dir}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endif()
  foreach(file ${LAYER_FILES})
    list(APPEND sources ${src_dir}/${file}.cpp)
    get_filename_component(parent ${view}/${file} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${file}.h)
      file(CREATE_LINK ${src_dir}/${file}.h ${view}/${file}.h SYMBOLIC)
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC ${LAYER_LINK} PRIVATE ${LAYER_PRIVATE_LINK})
endfunction()
