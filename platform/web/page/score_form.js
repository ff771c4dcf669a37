// The score form's exchange with the service the page came from.
(function (page) {
  "use strict";

  async function post(verb, object, headers, body, reply, limit, replyLength, timeoutMs) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    try {
      const lines = new Headers();
      for (const line of headers.split(/\r?\n/)) {
        const colon = line.indexOf(":");
        if (colon > 0) lines.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      }
      const answer = await fetch(location.origin + object, {
        method: verb,
        headers: lines,
        body: verb === "GET" ? undefined : body,
        redirect: "manual",
        credentials: "omit",
        cache: "no-store",
        signal: abort.signal,
      });
      if (answer.type === "opaqueredirect") {
        HEAP32[replyLength >> 2] = 0;
        return 302;
      }
      const bytes = new Uint8Array(await answer.arrayBuffer());
      const count = Math.min(bytes.length, limit);
      HEAPU8.set(bytes.subarray(0, count), reply);
      HEAP32[replyLength >> 2] = count;
      return answer.status;
    } catch (problem) {
      return abort.signal.aborted ? -2 : -1;
    } finally {
      clearTimeout(timer);
    }
  }

  page.post = post;
})(Module.frostoPage);
