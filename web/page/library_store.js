// Linked with --js-library. fsync of a file in the page: IndexedDB is written once the current
// frame hands control back (the page's persist, in pre.js), never inside the call. The stock
// one waits for IndexedDB there, which needs every caller rewritten for the wait (SQLite calls
// through its file methods, which are not).
mergeInto(LibraryManager.library, {
  fd_sync: function (fd) {
    if (Module['lsSchedulePersist']) Module['lsSchedulePersist']();
    return 0;
  },
});
