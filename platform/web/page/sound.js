// The sounds through WebAudio, which a browser lets a page start only once the
// player has touched it: the first key or touch makes the page's audio context.
(function (page) {
  "use strict";
  let audio = null;
  const waves = new Map();
  let soundsAsked = 0;
  let sounding = null;

  function startAudio() {
    if (audio !== null) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  }

  // A new sound replaces the one playing, also one still being decoded.
  function playWave(id, bytes) {
    if (audio === null) return;
    if (audio.state === "suspended") audio.resume();
    if (!waves.has(id)) waves.set(id, audio.decodeAudioData(bytes.buffer).catch(() => null));
    const ticket = ++soundsAsked;
    waves.get(id).then((buffer) => {
      if (buffer === null || ticket !== soundsAsked) return;
      if (sounding !== null) sounding.stop();
      sounding = audio.createBufferSource();
      sounding.buffer = buffer;
      sounding.connect(audio.destination);
      sounding.start();
    });
  }

  Object.assign(page, { startAudio, playWave });
})(Module.frostoPage);
