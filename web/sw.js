// The page's service worker: it keeps the page's files, so that the game plays again with no
// network. Written by cmake/web_stamp.cmake: each file's address holds a digest of its contents,
// so a file of a new build is a new address. The page itself comes from the network first (a
// new build is played at the next visit), from the cache when the network is gone.
'use strict';
var cacheName = 'kwplay-@KW_VERSION@';
var files = [@KW_FILE_LIST@];

self.addEventListener('install', function(e) {
  e.waitUntil(caches.open(cacheName).then(function(cache) {
    return cache.addAll(files.concat(['index.html']).map(function(f) {
      return new Request(f, {cache: 'reload'});
    }));
  }).then(function() { return self.skipWaiting(); }));
});

// The caches of older builds go once this one has taken over.
self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) {
      return n.indexOf('kwplay-') === 0 && n !== cacheName;
    }).map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

// The network, given up after `ms` (a network that hangs counts as gone).
function network(request, ms) {
  return new Promise(function(resolve, reject) {
    var timer = setTimeout(function() { reject(new Error('no answer')); }, ms);
    fetch(request).then(function(r) {
      clearTimeout(timer);
      if (r.ok) resolve(r); else reject(new Error('status ' + r.status));
    }, function(err) {
      clearTimeout(timer);
      reject(err);
    });
  });
}

self.addEventListener('fetch', function(e) {
  var request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    // The address's query (seed, script) is the game's: the page is the same.
    e.respondWith(network(request, 4000).catch(function() {
      return caches.open(cacheName).then(function(cache) {
        return cache.match('index.html', {ignoreSearch: true});
      }).then(function(hit) { return hit || Response.error(); });
    }));
    return;
  }
  // A file asked for by its plain name (the manifest's icons) has its copy under its digest.
  e.respondWith(caches.open(cacheName).then(function(cache) {
    return cache.match(request).then(function(hit) {
      return hit || fetch(request).catch(function(err) {
        return cache.match(request, {ignoreSearch: true}).then(function(any) {
          if (any) return any;
          throw err;
        });
      });
    });
  }));
});
