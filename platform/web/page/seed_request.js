// A new game's seed request: a fetch of the page's own origin (where the service
// that serves the page deals the seeds), started and left to run. The program
// looks for its reply at each tick and never waits for it; the page keeps the
// request's state: whether one is out, and the bytes of a reply not yet taken
// (at most `limit` of an HTTP 200 body), dropped at each start.
(function (page) {
  "use strict";
  let out = false;
  let reply = null;

  function startSeedRequest(path, limit, timeoutMs) {
    reply = null;
    if (out) return;
    out = true;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const finish = (bytes) => {
      clearTimeout(timer);
      out = false;
      reply = bytes;
    };
    const ask = async () => {
      const answer = await fetch(location.origin + path, {
        method: "GET",
        redirect: "manual",
        credentials: "omit",
        cache: "no-store",
        signal: abort.signal,
      });
      if (answer.status !== 200 || !answer.body) return null;
      const reader = answer.body.getReader();
      const kept = new Uint8Array(limit);
      let count = 0;
      while (count < limit) {
        const part = await reader.read();
        if (part.done) break;
        const taken = Math.min(part.value.length, limit - count);
        kept.set(part.value.subarray(0, taken), count);
        count += taken;
      }
      reader.cancel();
      return kept.slice(0, count);
    };
    ask().then(finish, () => finish(null));
  }

  // The reply's bytes, once; null when there is none to take.
  function takeSeedReply() {
    const bytes = reply;
    reply = null;
    return bytes;
  }

  Object.assign(page, { startSeedRequest, takeSeedReply });
})(Module.frostoPage);
