# cmake -DSRC=web/page -DSITE=build/web/site -P web/site.cmake
# Copies the page's files next to the linked game; the service worker's cache is named for a
# hash of everything it caches.
foreach(f index.html manifest.webmanifest)
  configure_file("${SRC}/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
set(all "")
foreach(f index.html manifest.webmanifest linesword.js linesword.wasm linesword.data)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND all "${h}")
endforeach()
string(SHA256 SITE_HASH "${all}")
string(SUBSTRING "${SITE_HASH}" 0 16 SITE_HASH)
configure_file("${SRC}/sw.js" "${SITE}/sw.js" @ONLY)
