# Links one level's objects into ${OUTPUT} and puts "${LEVEL}_" before every
# symbol the level defines for others to use, so that no two levels share a
# definition; the symbols it takes from the C and C++ runtimes keep their
# names. Fails when the level would run code as the program starts (a
# static initialiser): that code would run before the level is picked, on
# any processor.
#
#   cmake -DCXX=... -DNM=... -DOBJCOPY=... -DOBJDUMP=... -DLEVEL=name -DOUTPUT=file
#         -DWINDOWS=0|1 -DFLAGS=flag|flag... -DOBJECTS=object|object... -P level_object.cmake
string(REPLACE "|" ";" FLAGS "${FLAGS}")
string(REPLACE "|" ";" OBJECTS "${OBJECTS}")
set(joined ${OUTPUT}.joined.o)
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})

# 1. One relocatable object. On ELF the section groups (the mergeable
#    definitions) are dissolved here, so that none is merged with another
#    level's in the final link.
set(group_flag "")
if(NOT WINDOWS)
  set(group_flag -Wl,--force-group-allocation)
endif()
execute_process(COMMAND ${CXX} -r -nostdlib ${FLAGS} ${group_flag} ${OBJECTS} -o ${joined}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "partial link of the ${LEVEL} level failed")
endif()

# 2. Every symbol it defines for others, renamed with the level in front.
execute_process(COMMAND ${NM} -g --defined-only --format=posix ${joined}
                OUTPUT_VARIABLE defined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on the ${LEVEL} level")
endif()
string(REGEX REPLACE "\n$" "" defined "${defined}")
string(REPLACE "\n" ";" defined "${defined}")
set(renames "")
foreach(line IN LISTS defined)
  string(REGEX REPLACE " .*" "" name "${line}")
  string(APPEND renames "${name} ${LEVEL}_${name}\n")
endforeach()
file(WRITE ${OUTPUT}.renames "${renames}")

# 3. On Windows the mergeable definitions are sections named
#    ".text$<symbol>", ".rdata$.refptr.<symbol>" and so on, and the final
#    link merges them by that name, so they are renamed too: the level goes
#    after the "$", which keeps each in its kind of section.
set(section_renames "")
if(WINDOWS)
  execute_process(COMMAND ${OBJDUMP} -h ${joined} OUTPUT_VARIABLE sections)
  string(REGEX MATCHALL "\n *[0-9]+ [^ \n]+\\$[^ \n]+" named "${sections}")
  foreach(line IN LISTS named)
    string(REGEX REPLACE "^\n *[0-9]+ " "" section "${line}")
    string(REGEX REPLACE "\\$" "$${LEVEL}_" renamed "${section}")
    string(APPEND section_renames "--rename-section \"${section}=${renamed}\"\n")
  endforeach()
endif()
file(WRITE ${OUTPUT}.sections "${section_renames}")
execute_process(COMMAND ${OBJCOPY} --redefine-syms=${OUTPUT}.renames @${OUTPUT}.sections ${joined} ${OUTPUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objcopy failed on the ${LEVEL} level")
endif()

# 4. No code of the level may run before main picks it.
execute_process(COMMAND ${OBJDUMP} -h ${OUTPUT} OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.init_array|\\.ctors")
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "the ${LEVEL} level has static initialisers; initialise explicitly when the engine starts")
endif()
