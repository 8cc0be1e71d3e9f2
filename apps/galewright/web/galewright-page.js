// The page around the game: its canvas sized to the window at the device's
// pixel density, the loading line, and the player's files kept in the
// browser's persistent storage (IndexedDB) between visits.
"use strict";

var Module = (function () {
  const canvas = document.getElementById("canvas");
  const statusText = document.getElementById("status-text");
  const bar = document.querySelector("#bar > div");
  // Where the game keeps the player's files: its data folder under the
  // browser build's home ($HOME/.local/share/galewright).
  const dataFolder = "/home/web_user/.local/share/galewright";

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  // A browser lets a page's sound start only from the player's gesture, and
  // a finger's gesture is its lifting: the resume the audio library asks for
  // once, when a finger first comes down, is refused on a phone. Every
  // gesture asks again until the sound runs.
  function resumeSound() {
    const sdl = typeof Module !== "undefined" && Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  ["touchend", "mousedown", "keydown", "pointerup"].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  let saving = false;
  function persist() {
    if (saving || typeof FS === "undefined" || !Module.calledRun) return;
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.warn("galewright: cannot keep the files in the browser's storage", error);
    });
  }

  return {
    canvas: canvas,
    preRun: [function () {
      FS.mkdirTree(dataFolder);
      FS.mount(IDBFS, {}, dataFolder);
      Module.addRunDependency("galewright-files");
      FS.syncfs(true, function (error) {
        if (error) console.warn("galewright: cannot read the files kept in the browser", error);
        Module.removeRunDependency("galewright-files");
      });
    }],
    postRun: [function () {
      // A save is written whole into memory first; it reaches the browser's
      // storage within a second, and at once when the page is hidden.
      setInterval(persist, 1000);
      document.addEventListener("visibilitychange", persist);
      window.addEventListener("pagehide", persist);
    }],
    setStatus: function (text) {
      const match = text && text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (match) bar.style.width = (100 * parseFloat(match[1]) / parseFloat(match[3])) + "%";
      if (!text) {
        document.getElementById("status").style.display = "none";
      } else {
        statusText.textContent = text.replace(/\(.*\)/, "").trim() || "Loading Galewright…";
      }
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
})();
