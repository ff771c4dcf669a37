// The page around the game, in parts that run before the program, each adding
// its share to Module.frostoPage: this one the program's arrival, with the
// loading picture's progress, and the page's messages; then the keys and touch,
// the picture, the menu bar, the dialogs, the sound, the score form and the
// settings (beside them the pad and the gamepads). The page keeps its state on
// this side, so that nothing calls into the program while it is suspended: the
// program asks, the page answers. Everything the page tells a player is Swedish.
Module.frostoPage = (function () {
  "use strict";
  const script = document.currentScript;
  const wasmUrl = new URL(script.dataset.wasm, script.src).href;
  const wasmBytes = Number(script.dataset.wasmBytes);
  // The files the program may read, by name: the program's own bytes, and a replay
  // from the boards when the address asks for one.
  const files = new Map();
  let stopped = false;

  // The loading picture goes once the game or a message takes its place.
  function endLoading() {
    const loading = document.getElementById("loading");
    if (loading !== null) loading.remove();
  }

  function showMessage(text) {
    stopped = true;
    endLoading();
    const message = document.getElementById("message");
    message.textContent = text;
    message.hidden = false;
  }

  // What went wrong on the way, in words a player can act on.
  function loadingProblem(problem) {
    if (typeof WebAssembly === "object" &&
        (problem instanceof WebAssembly.CompileError || problem instanceof WebAssembly.LinkError))
      return "Spelet kunde inte startas i den här webbläsaren. Prova med en nyare webbläsare.";
    if (problem.status !== undefined)
      return "Spelet kunde inte hämtas: servern svarade med felkod " + problem.status + ". Försök igen om en stund genom att ladda om sidan.";
    return "Spelet kunde inte hämtas: sidan fick ingen kontakt med servern. Kontrollera anslutningen och ladda om sidan.";
  }

  function statusProblem(status) {
    const problem = new Error("HTTP " + status);
    problem.status = status;
    return problem;
  }

  // The loading picture's bar and count, as the program's bytes arrive.
  const bar = document.getElementById("loading-bar");
  const count = document.getElementById("loading-count");
  function showProgress(received) {
    const share = wasmBytes > 0 ? Math.min(1, received / wasmBytes) : 0;
    bar.style.width = (share * 100).toFixed(1) + "%";
    count.textContent = Math.round(received / 1024) + " av " + Math.round(wasmBytes / 1024) + " kB";
  }
  showProgress(0);

  // The reply's bytes, counted and kept as they come (for the fingerprint, long
  // ready before the first score is sent), handed on to be compiled meanwhile.
  function counted(reply) {
    const kept = new Uint8Array(wasmBytes);
    let received = 0;
    const reader = reply.body.getReader();
    const stream = new ReadableStream({
      async pull(controller) {
        const next = await reader.read();
        if (next.done) {
          files.set("frosto.wasm", received === kept.length ? kept : kept.slice(0, received));
          controller.close();
          return;
        }
        if (received + next.value.length <= kept.length) kept.set(next.value, received);
        received += next.value.length;
        showProgress(received);
        controller.enqueue(next.value);
      },
    });
    return new Response(stream, { headers: { "Content-Type": "application/wasm" } });
  }

  Module.instantiateWasm = function (imports, receive) {
    fetch(wasmUrl, { credentials: "same-origin" })
      .then((reply) => {
        if (!reply.ok) throw statusProblem(reply.status);
        return WebAssembly.instantiateStreaming(counted(reply), imports);
      })
      .then((made) => receive(made.instance))
      .catch((problem) => showMessage(loadingProblem(problem)));
    return {};
  };
  // A program that stops on its own (it should not) leaves the page with words.
  Module.onAbort = () => {
    if (!stopped) showMessage("Spelet stannade oväntat. Ladda om sidan för att spela igen.");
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
          if (!reply.ok) throw new Error(reply.status === 404 ? "det finns ingen repris med det numret" : "servern svarade med felkod " + reply.status);
          return reply.arrayBuffer();
        }, () => {
          throw new Error("sidan fick ingen kontakt med servern");
        })
        .then((bytes) => {
          files.set(name, new Uint8Array(bytes));
          removeRunDependency(name);
        })
        .catch((problem) => showMessage("Reprisen kunde inte hämtas: " + problem.message + "."));
    }];
  }

  // Why the program did not start: a setting in the address that it cannot take
  // (told by its name, as the desktop's line does), or, for a replay from the
  // boards (one of rules this build does not know, say), the program's own
  // reason after the page's words.
  const HostExpectation = "ska vara ett värdnamn (bokstäver, siffror, - och ., högst 253 tecken), " +
                          "eventuellt följt av : och ett portnummer från 1 till 65535";
  const SettingProblems = {
    FROSTO_SCALE: "ska vara ett heltal från 1 till 8, eller auto",
    FROSTO_SERVICE_HOST: HostExpectation,
    FROSTO_SPONSOR_HOST: HostExpectation,
    FROSTO_SCRAMBLE_KEY: "ska vara 16 hexadecimala siffror (mellanslag mellan dem går bra)",
  };
  function startupError(line) {
    const named = /^FROSTO_[A-Z_]+/.exec(line);
    if (named !== null && SettingProblems[named[0]] !== undefined) {
      showMessage("Spelet kan inte starta: inställningen " + named[0] + " i adressen " + SettingProblems[named[0]] +
                  ". Rätta adressen och ladda om sidan.");
    } else {
      showMessage(replayAsked !== null ? "Reprisen kan inte spelas upp: " + line : line);
    }
  }

  // A browser without WebAssembly cannot run the game at all.
  if (typeof WebAssembly !== "object") {
    showMessage("Den här webbläsaren kan inte köra spelet, eftersom den saknar WebAssembly. " +
                "Prova med en nyare webbläsare, eller slå på WebAssembly om det är avstängt i inställningarna.");
  }

  // After one visit the game opens and plays without a network too.
  window.addEventListener("load", () => {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("service_worker.js").catch(() => {});
  });

  return {
    startupError: startupError,
    pictureShown: endLoading,
    file: (name) => files.get(name),
    fileSize: (name) => (files.has(name) ? files.get(name).length : -1),
  };
})();
