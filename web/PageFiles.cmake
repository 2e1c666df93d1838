# Run after the page's link (cmake -DPAGE_DIR=… -DSOURCE_DIR=… -P web/PageFiles.cmake): the files
# that make the page installable and playable offline, beside it in PAGE_DIR.
#   manifest.webmanifest, icons/  copied from web/
#   sw.js                         the service worker, for this build's files under this build's version
#   index.html                    told the sizes of its files (the loading bar) and the version
cmake_minimum_required(VERSION 3.25)
set(files index.html index.js index.wasm index.data later.data)
set(hashes "")
foreach(name IN LISTS files)
  file(SHA256 "${PAGE_DIR}/${name}" hash)
  string(APPEND hashes "${hash}")
  file(SIZE "${PAGE_DIR}/${name}" size_${name})
endforeach()
foreach(name manifest.webmanifest icons/icon-192.png icons/icon-512.png)
  file(SHA256 "${SOURCE_DIR}/${name}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VORN_VERSION)

file(MAKE_DIRECTORY "${PAGE_DIR}/icons")
file(COPY "${SOURCE_DIR}/manifest.webmanifest" DESTINATION "${PAGE_DIR}")
file(COPY "${SOURCE_DIR}/icons/icon-192.png" "${SOURCE_DIR}/icons/icon-512.png" DESTINATION "${PAGE_DIR}/icons")
configure_file("${SOURCE_DIR}/sw.js" "${PAGE_DIR}/sw.js" @ONLY)

file(READ "${PAGE_DIR}/index.html" page)
set(marker "/*VORN_PAGE_FILES*/null")
set(files_json "{\"version\": \"${VORN_VERSION}\", \"sizes\": {\"js\": ${size_index.js}, \"wasm\": ${size_index.wasm}, \"data\": ${size_index.data}}}")
string(FIND "${page}" "${marker}" at)
if(at GREATER_EQUAL 0)
  string(REPLACE "${marker}" "${files_json}" page "${page}")
  file(WRITE "${PAGE_DIR}/index.html" "${page}")
endif()
