{{%AUTOESCAPE context="HTML"}}
{{#DONE}}
<p id="klart">{{TEXT}}</p>
{{/DONE}}
{{#PROBLEM}}
<p class="fel">{{TEXT}}</p>
{{/PROBLEM}}
