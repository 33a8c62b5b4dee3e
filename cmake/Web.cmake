# The browser build (emscripten, WebAssembly, WebGL 2): the libraries that the desktop build
# finds on the system come from WEB_DEPS, the folder that scripts/web/build_deps.sh fills from
# Debian's source packages. The same targets as the desktop's are made here, so the rest of the
# build does not know which one it is.
set(WEB_DEPS "" CACHE PATH "The libraries built for wasm (scripts/web/build_deps.sh prints the folder)")
if(NOT EXISTS "${WEB_DEPS}/done")
  message(FATAL_ERROR "WEB_DEPS (\"${WEB_DEPS}\") holds no libraries built for wasm: run scripts/web.sh --build")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${WEB_DEPS}")

# C++ exceptions are caught in the browser too (content errors, save errors, input scripts).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(web_library target)
  cmake_parse_arguments(LIB "" "" "FILES;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(f ${LIB_FILES})
    list(APPEND files "${WEB_DEPS}/lib/${f}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${LIB_INCLUDES}")
endfunction()

web_library(SQLite::SQLite3 FILES libsqlite3.a INCLUDES "${WEB_DEPS}/include")
web_library(nlohmann_json::nlohmann_json INCLUDES "${WEB_DEPS}/include")
web_library(glm::glm INCLUDES "${WEB_DEPS}/include")
web_library(SDL2::SDL2 FILES libSDL2.a INCLUDES "${WEB_DEPS}/include/SDL2")
# WebGL comes with emscripten's own library; threads are not used in the browser.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(RECAST_INCLUDE_DIR "${WEB_DEPS}/include/recastnavigation")
set(RECAST_LIB "${WEB_DEPS}/lib/libRecast.a")
set(DETOUR_LIB "${WEB_DEPS}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${WEB_DEPS}/lib/libDetourCrowd.a")
set(IMGUI_INCLUDE_DIR "${WEB_DEPS}/include/imgui")
set(IMGUI_LIB "${WEB_DEPS}/lib/libimgui.a")
set(STB_INCLUDE_DIR "${WEB_DEPS}/include/stb")
set(STB_LIB "${WEB_DEPS}/lib/libstb.a")
