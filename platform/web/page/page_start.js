// The page around the game, in parts that run before the program, each adding
// its share to Module.frostoPage: this one the program's arrival and the page's
// messages; then the keys and touch, the picture, the menu bar, the dialogs, the
// sound, the score form and the settings (beside them the pad and the gamepads).
// The page keeps its state on this side, so that nothing calls into the program
// while it is suspended: the program asks, the page answers.
Module.frostoPage = (function () {
  "use strict";
  const script = document.currentScript;
  const wasmUrl = new URL(script.dataset.wasm, script.src).href;
  // The files the program may read, by name: the program's own bytes, and a replay
  // from the boards when the address asks for one.
  const files = new Map();

  // Compiled while it arrives; its bytes are kept beside for the fingerprint,
  // long ready before the first score is sent.
  Module.instantiateWasm = function (imports, receive) {
    fetch(wasmUrl, { credentials: "same-origin" })
      .then((reply) => {
        if (!reply.ok) throw new Error("HTTP " + reply.status);
        reply.clone().arrayBuffer().then((bytes) => files.set("frosto.wasm", new Uint8Array(bytes)));
        return WebAssembly.instantiateStreaming(reply, imports);
      })
      .then((made) => receive(made.instance))
      .catch((problem) => showMessage("Spelet kunde inte laddas: " + problem.message));
    return {};
  };

  // ?repris=ID plays that replay of the boards, as the desktop program plays a
  // downloaded one: the program starts once the file is here, or not at all.
  const replayAsked = new URLSearchParams(location.search).get("repris");
  if (replayAsked !== null) {
    const name = "repris.frrp";
    Module.arguments = ["--replay", name];
    Module.preRun = [() => {
      addRunDependency(name);
      fetch("/repris/" + encodeURIComponent(replayAsked), { credentials: "omit" })
        .then((reply) => {
          if (!reply.ok) throw new Error(reply.status === 404 ? "det finns ingen repris med det numret" : "HTTP " + reply.status);
          return reply.arrayBuffer();
        })
        .then((bytes) => {
          files.set(name, new Uint8Array(bytes));
          removeRunDependency(name);
        })
        .catch((problem) => showMessage("Reprisen kunde inte hämtas: " + problem.message + "."));
    }];
  }

  // Why the program did not start: for a replay from the boards (one of rules this
  // build does not know, say), the program's own reason after the page's words.
  function startupError(line) {
    showMessage(replayAsked !== null ? "Reprisen kan inte spelas upp: " + line : line);
  }

  function showMessage(text) {
    const message = document.getElementById("message");
    message.textContent = text;
    message.hidden = false;
  }

  return {
    startupError: startupError,
    file: (name) => files.get(name),
    fileSize: (name) => (files.has(name) ? files.get(name).length : -1),
  };
})();
