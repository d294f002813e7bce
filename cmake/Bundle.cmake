# The app's bundle as built: each entry of the project's resources folder, linked so that an
# edit shows at once, beside the images rendered by resources/images-src. NSBundle's main bundle
# is this folder.
set(LUMORA_BUNDLE_DIR ${PROJECT_BINARY_DIR}/bundle)
file(MAKE_DIRECTORY ${LUMORA_BUNDLE_DIR}/images)
file(GLOB resource_entries CONFIGURE_DEPENDS LIST_DIRECTORIES true
     RELATIVE ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/resources/*)
list(REMOVE_ITEM resource_entries images-src images)
foreach(entry IN LISTS resource_entries)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/resources/${entry} ${LUMORA_BUNDLE_DIR}/${entry}
         SYMBOLIC)
endforeach()
