// The data folder in the browser (linked with --js-library): IndexedDB through emscripten's IDBFS,
// read in before the game starts and written at each store. IndexedDB writes are asynchronous and a
// page being closed or reloaded aborts them, so each store also leaves a journal of the files in
// localStorage, which is synchronous; the next start applies it over what IndexedDB held. The
// journal is dropped once IndexedDB has the same files. Logs stay out of it: long, and not worth a
// synchronous write.

mergeInto(LibraryManager.library, {
  $airlandsSaves__deps: ['$FS', '$IDBFS', '$PATH'],
  $airlandsSaves: {
    page: Date.now().toString(36) + Math.random().toString(36).slice(2),
    stores: 0,
    journalKey: function(folder) { return 'airlands-saves:' + folder; },
    isLog: function(path) { return /\.log$/.test(path); },

    // Everything under the folder as IndexedDB keeps it: path -> {timestamp, mode, contents for files}.
    entries: function(folder) {
      var entries = {};
      IDBFS.getLocalSet(FS.lookupPath(folder).node.mount, function(err, local) {
        if (err) throw err;
        Object.keys(local.entries).forEach(function(path) {
          IDBFS.loadLocalEntry(path, function(err, entry) {
            if (err) throw err;
            entries[path] = entry;
          });
        });
      });
      return entries;
    },

    isJournaledFile: function(path, entry) { return FS.isFile(entry.mode) && !airlandsSaves.isLog(path); },

    writeJournal: function(folder, id, entries) {
      var key = airlandsSaves.journalKey(folder);
      try {
        var encoded = {};
        Object.keys(entries).forEach(function(path) {
          if (!airlandsSaves.isJournaledFile(path, entries[path])) return;
          var text = '';
          var bytes = entries[path].contents;
          for (var i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          encoded[path] = btoa(text);
        });
        localStorage.setItem(key, JSON.stringify({ id: id, files: encoded }));
      } catch (e) {
        // Full or forbidden storage: an older journal must not outlive this store.
        console.warn('The saves journal could not be written (' + e + '): a reload right now may lose the last moments');
        try { localStorage.removeItem(key); } catch (ignored) {}
      }
    },

    // Makes the journaled files of the folder those of the journal. Returns true if one was applied.
    applyJournal: function(folder) {
      var key = airlandsSaves.journalKey(folder);
      var journal;
      try {
        var text = localStorage.getItem(key);
        if (text === null) return false;
        journal = JSON.parse(text);
        if (!journal || typeof journal.files !== 'object') throw new Error('no files in it');
      } catch (e) {
        console.error('The saves journal in the browser storage is damaged and was dropped: ' + e);
        try { localStorage.removeItem(key); } catch (ignored) {}
        return false;
      }
      var inside = folder.replace(/\/$/, '') + '/';
      var entries = airlandsSaves.entries(folder);
      Object.keys(entries).forEach(function(path) {
        if (airlandsSaves.isJournaledFile(path, entries[path]) && !(path in journal.files)) FS.unlink(path);
      });
      Object.keys(journal.files).forEach(function(path) {
        if (PATH.normalize(path).indexOf(inside) !== 0 || airlandsSaves.isLog(path)) {
          console.error('The saves journal names a file outside the saves: ' + path + ' (skipped)');
          return;
        }
        var text = atob(journal.files[path]);
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        FS.mkdirTree(PATH.dirname(path));
        FS.writeFile(path, bytes);
      });
      return true;
    },

    store: function(folder) {
      var db = IDBFS.dbs[folder];
      if (!db) return; // not read in yet: storing now would wipe the stored saves
      var fail = function(error) { console.error('The saves could not be written to the browser storage: ' + error); };
      var id = airlandsSaves.page + ':' + (++airlandsSaves.stores);
      var entries;
      try {
        entries = airlandsSaves.entries(folder);
      } catch (e) {
        return fail(e);
      }
      airlandsSaves.writeJournal(folder, id, entries);
      // One transaction, begun now: everything in it is written, or nothing.
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      store.clear();
      Object.keys(entries).forEach(function(path) { store.put(entries[path], path); });
      transaction.oncomplete = function() {
        Module.airlandsSavesStored = (Module.airlandsSavesStored || 0) + 1;
        try {
          var key = airlandsSaves.journalKey(folder);
          var journal = localStorage.getItem(key);
          if (journal !== null && JSON.parse(journal).id === id) localStorage.removeItem(key);
        } catch (ignored) {}
      };
      transaction.onerror = function(e) {
        fail(transaction.error);
        e.preventDefault();
      };
    },
  },

  // Mounts the folder on IndexedDB and calls airlands_start() once the saves are read in.
  airlands_mount_saves__deps: ['$airlandsSaves'],
  airlands_mount_saves: function(folderPointer) {
    var folder = UTF8ToString(folderPointer);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(err) {
      if (err) console.error('The saves could not be read from the browser storage: ' + err);
      if (airlandsSaves.applyJournal(folder)) airlandsSaves.store(folder);
      _airlands_start();
    });
  },

  // Writes the folder to IndexedDB (and the journal).
  airlands_store_saves__deps: ['$airlandsSaves'],
  airlands_store_saves: function(folderPointer) {
    airlandsSaves.store(UTF8ToString(folderPointer));
  },
});
