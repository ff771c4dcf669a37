{{%AUTOESCAPE context="HTML"}}
{{#NEXT}}
<p class="vidare"><a href="{{NEXT_PATH}}">{{NEXT_TEXT}}</a></p>
{{/NEXT}}
