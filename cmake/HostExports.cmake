# cmake -DNM=... -DARCHIVE=... -DDEF=... -DDLL=... -P HostExports.cmake
# Writes the module definition of the host's library: every external symbol that the host's own code defines, so an
# import library made from it offers a plug-in whatever the host offers, with no list kept by hand. Data (vtables,
# type information, variables) is marked as such, so that nothing reaches it through a call thunk. The C++ runtime's
# and Boost's template instances, which each library holds a copy of, are left to the runtime.
foreach(required NM ARCHIVE DEF DLL)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "HostExports.cmake needs -D${required}=...")
    endif()
endforeach()

execute_process(COMMAND ${NM} --extern-only --defined-only --format=posix ${ARCHIVE} OUTPUT_VARIABLE listing
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} could not read ${ARCHIVE}")
endif()

# Itanium-mangled names in the namespaces std, __gnu_cxx, __cxxabiv1 and boost, with or without a special prefix
# (vtable, type information and its name, guard variable).
set(runtime "^_Z(T[VIS]|GV)?(N[VKRO]*)?(St|9__gnu_cxx|10__cxxabiv1|5boost)")

string(REPLACE "\n" ";" lines "${listing}")
set(code "")
set(data "")
foreach(line IN LISTS lines)
    # posix format: "name type value size"; an archive adds "member.o:" lines.
    if(NOT line MATCHES "^([^ ]+) ([A-Z]) ")
        continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(type ${CMAKE_MATCH_2})
    if(name MATCHES "^\\." OR name MATCHES "${runtime}")
        continue()
    endif()
    if(type STREQUAL "T")
        list(APPEND code ${name})
    elseif(type MATCHES "^[BDR]$")
        list(APPEND data ${name})
    endif()
endforeach()
list(REMOVE_DUPLICATES code)
list(REMOVE_DUPLICATES data)
list(SORT code)
list(SORT data)

set(content "LIBRARY ${DLL}\nEXPORTS\n")
foreach(name IN LISTS code)
    string(APPEND content "    ${name}\n")
endforeach()
foreach(name IN LISTS data)
    string(APPEND content "    ${name} DATA\n")
endforeach()
file(WRITE ${DEF} "${content}")
