# The libraries of Vorn Runner, described once for the desktop build (CMakeLists.txt), the
# browser build (web/CMakeLists.txt) and the Android build (android/CMakeLists.txt).
#
# The including build sets, before include():
#   VORN_ROOT                 the repository's top folder
#   VORN_CONTENT_DIR          where the engine looks for content when a project names none
#   VORN_ENGINE_PUBLIC_DEPS   targets whose headers the engine's headers include (JSON)
#   VORN_ENGINE_PRIVATE_DEPS  targets only the engine's own files use (Bullet, stb, threads)
#   VORN_SESSION_DEPS         targets the session uses (CLI11, for the command line)
#   VORN_OPENAL_DEPS          (optional) OpenAL; without it the game plays silent
#   VORN_GL_DEPS              (optional) the GL library the renderer calls, where it is one
# and gets the object libraries vorn_engine, vorn_game, vorn_session and vorn_draw (the
# renderer: GL 3.3, GL ES 3 or WebGL2). Object libraries, so every self-registering component
# is linked into whatever uses them.
#
# The folder stack, bottom to top. A folder includes only folders of its own layer or below,
# and never in a cycle; front ends include no other front end. tests/architecture reads these
# same lists. A new game folder is one more name in VORN_GAME_FOLDERS.
set(VORN_ENGINE_FOLDERS engine)
set(VORN_GAME_FOLDERS toolkit rules touch player level controls crowd combat effects scenery)
set(VORN_SESSION_FOLDERS autoplay session)
set(VORN_FRONT_END_FOLDERS desktop web android)

# The engine's modules, each a folder with its private detail/ beside it. The renderer
# (engine/draw) and the OpenAL back end (engine/audio/openal) need a platform library and are
# libraries of their own.
set(VORN_ENGINE_MODULES core math scene physics render audio)

# Line tables by default in RelWithDebInfo builds, for every target made after this file is
# included: backtraces and profiles name function, file and line, at two thirds of the compile
# time and a third of the disk of full debug information. -DVORN_FULL_DEBUG_INFO=ON for a
# debugger that shows locals.
option(VORN_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT VORN_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# Unity builds: each library and test binary compiles its sources in batches of 16, so the
# headers they share (JSON, the scene, gtest) are parsed and instantiated once a batch rather
# than once a file: about a third of the compile time of a full build. Sources with options of
# their own (the browser's per-frame code, third-party wrappers) stay alone. -DVORN_UNITY=OFF
# compiles file by file.
option(VORN_UNITY "Compile each library and test binary in batches of sources" ON)
function(vorn_unity)
  if(VORN_UNITY)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ takes the batched .cpp files for headers, and warns that their file-local types sit
      # in classes with linkage; compiled alone they do not.
      foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endforeach()
    endif()
  endif()
endfunction()

# Every .cpp of the named folders (under VORN_ROOT), recursively.
function(vorn_sources out)
  set(patterns)
  foreach(folder ${ARGN})
    list(APPEND patterns "${VORN_ROOT}/${folder}/*.cpp")
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A module's sources: its own folder and its detail/, not its back-end subfolders.
function(vorn_module_sources out)
  set(patterns)
  foreach(module ${ARGN})
    list(APPEND patterns "${VORN_ROOT}/engine/${module}/*.cpp" "${VORN_ROOT}/engine/${module}/detail/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

vorn_module_sources(VORN_ENGINE_SOURCES ${VORN_ENGINE_MODULES})
add_library(vorn_engine OBJECT ${VORN_ENGINE_SOURCES})
target_include_directories(vorn_engine PUBLIC "${VORN_ROOT}")
target_link_libraries(vorn_engine PUBLIC ${VORN_ENGINE_PUBLIC_DEPS} PRIVATE ${VORN_ENGINE_PRIVATE_DEPS})
target_compile_definitions(vorn_engine PRIVATE VORN_CONTENT_DIR="${VORN_CONTENT_DIR}")
if(VORN_OPENAL_DEPS)
  vorn_sources(VORN_OPENAL_SOURCES engine/audio/openal)
  target_sources(vorn_engine PRIVATE ${VORN_OPENAL_SOURCES})
  target_link_libraries(vorn_engine PRIVATE ${VORN_OPENAL_DEPS})
  target_compile_definitions(vorn_engine PRIVATE VORN_HAS_OPENAL=1)
endif()

vorn_sources(VORN_GAME_SOURCES ${VORN_GAME_FOLDERS})
add_library(vorn_game OBJECT ${VORN_GAME_SOURCES})
target_link_libraries(vorn_game PUBLIC vorn_engine)

# The session every front end plays: the session core, input scripts, run options, the dump
# writer and the windowed game loop (a header), with the autoplayer behind --bot.
vorn_sources(VORN_SESSION_SOURCES ${VORN_SESSION_FOLDERS})
add_library(vorn_session OBJECT ${VORN_SESSION_SOURCES})
target_link_libraries(vorn_session PUBLIC vorn_game vorn_engine PRIVATE ${VORN_SESSION_DEPS})

# The renderer: draw list, GL renderer, fonts and built-in meshes.
vorn_sources(VORN_DRAW_SOURCES engine/draw)
# Built only where linked: a build without GL headers has no use for it.
add_library(vorn_draw OBJECT EXCLUDE_FROM_ALL ${VORN_DRAW_SOURCES})
target_link_libraries(vorn_draw PUBLIC vorn_engine ${VORN_GL_DEPS} PRIVATE ${VORN_ENGINE_PRIVATE_DEPS})

# What the command line's runner adds (desktop/): main, the runner and its window loop. The
# browser's node runner and the Android build's headless runner are made of the same files.
set(VORN_RUNNER_SOURCES "${VORN_ROOT}/desktop/main.cpp" "${VORN_ROOT}/desktop/Runner.cpp"
                        "${VORN_ROOT}/desktop/WindowLoop.cpp")

# The folder stack as tests/architecture reads it: layers split by '|', folders by ','.
set(VORN_FOLDER_STACK)
foreach(layer ENGINE GAME SESSION FRONT_END)
  string(JOIN "," folders ${VORN_${layer}_FOLDERS})
  list(APPEND VORN_FOLDER_STACK "${folders}")
endforeach()
string(JOIN "|" VORN_FOLDER_STACK ${VORN_FOLDER_STACK})

vorn_unity(vorn_engine vorn_game vorn_session vorn_draw)
