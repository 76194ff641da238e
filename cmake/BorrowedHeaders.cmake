# The cross compiler must not search the build machine's include folder, whose C library headers would hide its own.
# The header-only parts it needs from there are linked, each into a folder of its own, which it may search.
find_path(BUILD_MACHINE_INCLUDE boost/version.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Makes the interface target `name` that sees `entry` (a file or folder) of the build machine's include folder.
function(borrow_headers name entry)
    if(NOT EXISTS ${BUILD_MACHINE_INCLUDE}/${entry})
        message(FATAL_ERROR "${BUILD_MACHINE_INCLUDE}/${entry} is missing")
    endif()
    set(folder ${PROJECT_BINARY_DIR}/borrowed/${name})
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${BUILD_MACHINE_INCLUDE}/${entry} ${folder}/${entry} SYMBOLIC)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${folder})
endfunction()

borrow_headers(Boost::headers boost)
# The host's store is compiled for its exports alone and never linked, so it needs SQLite's declarations only.
borrow_headers(SQLite::Declarations sqlite3.h)
