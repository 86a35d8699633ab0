# cmake "-DTEXTS=<the text files of data/cards/texts>" -DCACHE=<home>/Cache -DSTAMP=<file> -P copy_card_texts.cmake
# Each set's rules texts become the cache's CardText-<set>.txt; a copy whose text file is gone goes too, so
# the card manager imports exactly the texts the sources hold.
cmake_policy(SET CMP0057 NEW) # IN_LIST
file(MAKE_DIRECTORY "${CACHE}")
file(GLOB copies "${CACHE}/CardText-*.txt")
set(wanted "")
foreach(text ${TEXTS})
    get_filename_component(stem "${text}" NAME_WE)
    list(APPEND wanted "${CACHE}/CardText-${stem}.txt")
    file(COPY_FILE "${text}" "${CACHE}/CardText-${stem}.txt" ONLY_IF_DIFFERENT)
endforeach()
foreach(copy ${copies})
    if(NOT copy IN_LIST wanted)
        file(REMOVE "${copy}")
    endif()
endforeach()
file(TOUCH "${STAMP}")
