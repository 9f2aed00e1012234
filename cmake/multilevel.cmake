# The engine for every x86-64 level in one file (`morvane`), which picks the
# best level the processor runs as it starts, and each level's engine on its
# own (`morvane-<level>`, with the guard of any single-level build), to
# time one level or to take a profile of it.
#
# Each level's sources are compiled with its flags, then linked into one
# relocatable object whose own symbols all get the level's name in front
# (cmake/level_object.cmake). Plain namespaces would not keep the copies
# apart: inline functions and template instances are emitted as mergeable
# (COMDAT) definitions under one name in every level, and the linker keeps
# whichever it meets first, so code compiled for a higher level could serve
# a lower one. Renamed, every level keeps its own.
#
# Levels, best first: v3 with the PEXT tables, v3 with the ray walk (for
# processors with a slow PEXT), v2, and plain x86-64. The v3 levels leave
# LZCNT out: some virtual machines hide it, and the engine's bit scans need
# only BSF and BSR.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  message(FATAL_ERROR "MORVANE_MULTILEVEL needs GCC and an x86-64 target")
endif()

set(MORVANE_LEVELS x86_64_v3_pext x86_64_v3 x86_64_v2 x86_64)
set(level_flags_x86_64_v3_pext -march=x86-64-v3 -mno-lzcnt)
set(level_flags_x86_64_v3 -march=x86-64-v3 -mno-lzcnt -DMORVANE_NO_PEXT)
set(level_flags_x86_64_v2 -march=x86-64-v2)
set(level_flags_x86_64 -march=x86-64 -mtune=generic)
if(WIN32)
  # GCC does not align the stack for 32-byte vector spills on Windows; the
  # assembler then writes unaligned moves for the aligned ones.
  list(APPEND level_flags_x86_64_v3_pext -Wa,-muse-unaligned-vector-move)
  list(APPEND level_flags_x86_64_v3 -Wa,-muse-unaligned-vector-move)
endif()

# What the partial link passes to the link-time optimiser, which compiles
# the level's code there (as the final link of a single-level build does).
set(level_link_flags -O2)
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
  list(APPEND level_link_flags -flto=auto -flinker-output=nolto-rel -flto-partition=one --param=inline-unit-growth=400
       --param=max-inline-insns-single=800 --param=large-function-growth=400)
endif()
if(MORVANE_PGO STREQUAL "use")
  list(APPEND level_link_flags -fprofile-use -fprofile-correction -Wno-missing-profile)
endif()

set(level_objects "")
set(level_list "")
foreach(level IN LISTS MORVANE_LEVELS)
  add_library(engine_${level} OBJECT ${CORE_SOURCES} ${PLATFORM_SOURCES})
  target_include_directories(engine_${level} PUBLIC src)
  target_compile_options(engine_${level} PRIVATE ${level_flags_${level}})

  add_executable(morvane-${level} src/main.cpp)
  target_link_libraries(morvane-${level} PRIVATE engine_${level})
  target_link_options(morvane-${level} PRIVATE -static-libstdc++ -static-libgcc)
  if(MORVANE_STATIC)
    target_link_options(morvane-${level} PRIVATE -static)
  endif()

  set(object ${CMAKE_BINARY_DIR}/levels/${level}.o)
  # Lists reach the script joined with "|".
  string(REPLACE ";" "|" flags "${level_flags_${level}};${level_link_flags}")
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DNM=${CMAKE_NM} -DOBJCOPY=${CMAKE_OBJCOPY}
            -DOBJDUMP=${CMAKE_OBJDUMP} -DLEVEL=${level} -DOUTPUT=${object} -DWINDOWS=${WIN32}
            "-DFLAGS=${flags}" "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:engine_${level}>,|>"
            -P ${CMAKE_SOURCE_DIR}/cmake/level_object.cmake
    DEPENDS engine_${level} $<TARGET_OBJECTS:engine_${level}> ${CMAKE_SOURCE_DIR}/cmake/level_object.cmake
    COMMENT "Linking the ${level} level into one object"
    VERBATIM)
  list(APPEND level_objects ${object})
  string(APPEND level_list "LEVEL(${level}) ")
endforeach()

add_executable(morvane src/main_multilevel.cpp src/platform/cpu/cpu_features.cpp ${level_objects})
target_include_directories(morvane PRIVATE src)
target_compile_definitions(morvane PRIVATE "MORVANE_LEVELS=${level_list}")
