# Each folder under src/ is one module: the static library vexmir_<folder>.

# vexmir_add_module(<folder> <source>...)
function(vexmir_add_module folder)
    add_library(vexmir_${folder} STATIC ${ARGN})
    target_include_directories(vexmir_${folder} PUBLIC "${PROJECT_SOURCE_DIR}/src")
endfunction()

# vexmir_link_modules(<executable> <folder>...)
#
# A few calls lead from an earlier module to a later one (see docs/architecture.md), so the linker
# searches the modules as one group. Name every module that the executable needs.
function(vexmir_link_modules executable)
    list(TRANSFORM ARGN PREPEND vexmir_ OUTPUT_VARIABLE libraries)
    list(JOIN libraries "," group)
    target_link_libraries(${executable} PRIVATE "$<LINK_GROUP:RESCAN,${group}>")
endfunction()

# vexmir_runs_ppc(<executable>)
#
# For a test or benchmark that starts the finished program (tests/support/ppc_process.h).
function(vexmir_runs_ppc executable)
    add_dependencies(${executable} ppc example)
    target_compile_definitions(${executable} PRIVATE
        VEXMIR_PPC="$<TARGET_FILE:ppc>"
        VEXMIR_EXAMPLES="${PROJECT_BINARY_DIR}/examples"
        VEXMIR_BUILT_FILES="${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
