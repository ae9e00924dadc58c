# The two libraries that read Macintosh volumes, as the targets libhfs and libhfsp. Both call back
# into src/firmware/volumes: for their input, and to have what they read checked.

set(VEXMIR_HFSUTILS_DIR "" CACHE PATH "An unpacked hfsutils 3.2.6; if empty, apt fetches it into build/")

set(hfsutils "${VEXMIR_HFSUTILS_DIR}")
if(NOT hfsutils)
    set(hfsutils "${PROJECT_SOURCE_DIR}/build/hfsutils-3.2.6") # one copy for all presets
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-libhfs" "${hfsutils}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

set(sources block btree data file hfs low medium node record version volume)
list(TRANSFORM sources REPLACE ".+" "${hfsutils}/libhfs/\\0.c")
add_library(libhfs OBJECT ${sources})
target_include_directories(libhfs SYSTEM INTERFACE "${hfsutils}")
target_compile_definitions(libhfs PRIVATE HAVE_MKTIME)
target_compile_options(libhfs PRIVATE -w -fno-strict-aliasing -include errno.h)
# Both libraries name their operating-system layer os_*.
foreach(operation open close same seek read write)
    target_compile_definitions(libhfs PRIVATE os_${operation}=hfs_os_${operation})
endforeach()
set_property(SOURCE "${hfsutils}/libhfs/volume.c" PROPERTY COMPILE_DEFINITIONS v_geometry=v_geometry_replaced)
set_property(SOURCE "${hfsutils}/libhfs/btree.c" PROPERTY COMPILE_DEFINITIONS f_doblock=hfs_read_checked_node)
if(VEXMIR_SANITIZE MATCHES undefined)
    # It unpacks keys into arrays of bytes.
    target_compile_options(libhfs PRIVATE -fno-sanitize=alignment)
endif()

# The static library, so that the linker takes our os_* functions in place of its os.o.
find_library(VEXMIR_HFSP_LIBRARY libhfsp.a REQUIRED)
find_path(VEXMIR_HFSP_INCLUDE_DIR hfsplus/libhfsp.h REQUIRED)
add_library(libhfsp STATIC IMPORTED GLOBAL)
set_target_properties(libhfsp PROPERTIES IMPORTED_LOCATION "${VEXMIR_HFSP_LIBRARY}")
target_include_directories(libhfsp INTERFACE "${VEXMIR_HFSP_INCLUDE_DIR}")
target_link_options(libhfsp INTERFACE LINKER:--wrap=btree_init_cat,--wrap=btree_node_by_index)
