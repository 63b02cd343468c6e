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
  function show() { text.textContent = tips[shown]; }
  button.addEventListener("click", function () {
    shown = (shown + 1) % tips.length;
    show();
  });
  show();
})();
