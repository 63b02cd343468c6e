// The information page's tips: one shows under the guide, the button shows the next one.
(function () {
  var tips = [
    "コツ：チーズの下に具材があるときは、とけたチーズで押し流そう。",
    "コツ：鉄板で焼いた具材は1.5倍のカロリーになるよ。",
    "コツ：大きな具材は切って、鍋に入りやすくしよう。",
    "コツ：一度に切るのは一本の線。切り口の傾きをよく考えよう。"
  ];
  var text = document.getElementById("tip-text");
  var button = document.getElementById("next-tip");
  var shown = new Date().getDate() % tips.length;

  // Katakana words and numbers with their unit ("カロリー", "1.5倍", "50ステージ") are kept on
  // one line: the browser would otherwise break Japanese text between any two letters.
  var WORD = /([0-9]+(?:\.[0-9]+)?(?:倍|kcal|[ァ-ヺー]+)?|[ァ-ヺー・]{2,}|kcal)/g;
  function keepWords(root) {
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null);
    var nodes = [];
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.parentNode.nodeName !== "SCRIPT" && n.parentNode.nodeName !== "STYLE") nodes.push(n);
    }
    nodes.forEach(function (node) {
      var parts = node.nodeValue.split(WORD);
      if (parts.length < 2) return;
      var made = document.createDocumentFragment();
      parts.forEach(function (part, i) {
        if (!part) return;
        if (i % 2 === 1) {
          var span = document.createElement("span");
          span.className = "w";
          span.textContent = part;
          made.appendChild(span);
        } else {
          made.appendChild(document.createTextNode(part));
        }
      });
      node.parentNode.replaceChild(made, node);
    });
  }

  function show() {
    text.textContent = tips[shown];
    keepWords(text);
  }

  // A drag with the mouse scrolls the page as a finger would (and selects nothing).
  var drag = null;
  document.addEventListener("mousedown", function (e) {
    if (e.button !== 0 || (e.target.closest && e.target.closest("button"))) return;
    drag = { y: e.clientY, top: window.scrollY };
    e.preventDefault();
  });
  document.addEventListener("mousemove", function (e) {
    if (drag) window.scrollTo(0, drag.top - (e.clientY - drag.y));
  });
  window.addEventListener("mouseup", function () { drag = null; });
  keepWords(document.body);
  button.addEventListener("click", function () {
    shown = (shown + 1) % tips.length;
    show();
  });
  show();
})();
