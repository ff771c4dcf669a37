// The score form: its exchange with the service the page came from, and the
// speed probe's counting in a worker.
(function (page) {
  "use strict";
  const script = document.currentScript;
  const clockWorkerUrl = new URL(script.dataset.clock, script.src).href;
  let clockWorker = null;

  // How often the calendar clock can be read before it passes the second `last`.
  // A page that may not start the worker counts itself, and stands still meanwhile.
  function countCalendarReadings(last) {
    return new Promise((resolve) => {
      const onThePage = () => {
        let count = 0;
        while (Math.floor(Date.now() / 1000) <= last) ++count;
        resolve(count);
      };
      try {
        if (clockWorker === null) clockWorker = new Worker(clockWorkerUrl);
      } catch (problem) {
        onThePage();
        return;
      }
      clockWorker.onmessage = (event) => resolve(event.data);
      clockWorker.onerror = (event) => {
        event.preventDefault();
        clockWorker = null;
        onThePage();
      };
      clockWorker.postMessage(last);
    });
  }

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

  Object.assign(page, { post, countCalendarReadings });
})(Module.frostoPage);
