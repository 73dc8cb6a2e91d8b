# IncludeDirections.cmake: checks every project include under src/ against the folders' directions and fails
# on the first file that reaches upwards. Run by ctest (test IncludeDirections.Src):
#   cmake -DSOURCE_DIR=<checkout>/src -P cmake/IncludeDirections.cmake

# The folders from the top down. A folder may include its own files, the folders on its line and every
# folder on a line below it: so nothing outside app/ includes app/, and base/ includes nothing but itself.
set(zinnet_levels
    "app"
    "recordings recorder pet tour stats-ui"
    "settings-ui"
    "theme"
    "feedback stats input"
    "model"
    "media motion platform"
    "base"
)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "Give the source folder: -DSOURCE_DIR=<checkout>/src")
endif()

set(level 0)
set(known_folders)
foreach(line IN LISTS zinnet_levels)
    string(REPLACE " " ";" folders "${line}")
    foreach(folder IN LISTS folders)
        set(level_of_${folder} ${level})
        list(APPEND known_folders ${folder})
    endforeach()
    math(EXPR level "${level} + 1")
endforeach()

# What `folder` may include, for the message.
function(allowed_folders folder out)
    set(allowed)
    foreach(other IN LISTS known_folders)
        if(level_of_${other} GREATER_EQUAL level_of_${folder})
            list(APPEND allowed ${other})
        endif()
    endforeach()
    list(JOIN allowed ", " allowed)
    set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(faults)
foreach(source IN LISTS sources)
    string(REGEX REPLACE "/.*" "" folder "${source}")
    if(source STREQUAL folder)
        continue() # a file directly under src/
    endif()
    if(NOT DEFINED level_of_${folder})
        list(APPEND faults "src/${source}: its folder ${folder}/ has no place in the directions (cmake/IncludeDirections.cmake)")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" path "${include}")
        string(REGEX REPLACE "/.*" "" target "${path}")
        if(target STREQUAL folder)
            continue()
        endif()
        if(NOT DEFINED level_of_${target})
            list(APPEND faults "src/${source} includes \"${path}\": ${target}/ has no place in the directions")
        elseif(level_of_${target} LESS level_of_${folder})
            allowed_folders(${folder} allowed)
            list(APPEND faults "src/${source} includes \"${path}\": ${folder}/ may include only ${allowed}")
        endif()
    endforeach()
endforeach()

list(LENGTH sources checked)
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Includes against the folders' directions (src/CMakeLists.txt):\n${text}")
endif()
message(STATUS "${checked} files under src/ follow the folders' directions")
